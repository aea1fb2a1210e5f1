/*
 * Keeps a list's texts and item data in two parallel arrays, each a run of values inside a larger
 * heap block. The data array is either empty, when every item's data reads as 0, or exactly as
 * long as the text array, so changes to items go to both. The arrays move plain values and know
 * nothing of ownership; ListItems releases its hold on a text block when the item is erased or the
 * list cleared.
 */
#include "controls/ListItems.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace controls {

template <class T>
EndsRoomArray<T>::~EndsRoomArray() {
  std::free(store_);
}

template <class T>
bool EndsRoomArray<T>::Relocate(size_t capacity, size_t front) {
  // Values are moved as raw bytes and no destructor is run for them.
  static_assert(std::is_trivially_copyable_v<T>);
  T* store = static_cast<T*>(std::malloc(capacity * sizeof(T)));
  if (store == nullptr) return false;
  // A new or cleared array has a null store_, which memcpy must not be given even for zero bytes.
  if (size_ > 0) std::memcpy(store + front, store_ + first_, size_ * sizeof(T));
  std::free(store_);
  store_ = store;
  capacity_ = capacity;
  first_ = front;
  return true;
}

template <class T>
bool EndsRoomArray<T>::Insert(size_t index, T value) {
  // The shorter side moves, into the room at its end; a long move into the room at the
  // other end is not made: the values are laid out afresh with room at both ends, half
  // again as much in all when little is left, so that adding keeps its cost however it
  // goes on.
  size_t frontLen = index, backLen = size_ - index;
  bool preferFront = frontLen < backLen;
  bool roomFront = first_ > 0, roomBack = first_ + size_ < capacity_;
  bool toFront;
  if (preferFront ? roomFront : roomBack) {
    toFront = preferFront;
  } else if ((preferFront ? roomBack : roomFront) && (preferFront ? backLen : frontLen) <= 64) {
    toFront = !preferFront;
  } else {
    // With 100 values filling the store, the new capacity is 152, with 26 slots free at each end.
    // At least two slots are free in either case, so both ends get room.
    size_t capacity = capacity_ - size_ >= size_ / 2 + 2 ? capacity_ : std::max<size_t>(16, size_ + size_ / 2 + 2);
    if (!Relocate(capacity, (capacity - size_) / 2)) return false;
    toFront = preferFront;
  }
  if (toFront) {
    std::memmove(store_ + first_ - 1, store_ + first_, frontLen * sizeof(T));
    --first_;
  } else {
    T* at = store_ + first_ + index;
    std::memmove(at + 1, at, backLen * sizeof(T));
  }
  // The gap is at this place on both paths, since the front path has already lowered first_.
  store_[first_ + index] = value;
  ++size_;
  return true;
}

template <class T>
T* EndsRoomArray<T>::Permuted(const int* order) const {
  // Same capacity and same first_, so Adopt need only swap the pointer; the array must not change
  // in between. At least one slot is asked for because malloc(0) may return null, which would read
  // as failure.
  T* store = static_cast<T*>(std::malloc(std::max<size_t>(capacity_, 1) * sizeof(T)));
  if (store == nullptr) return nullptr;
  for (size_t i = 0; i < size_; ++i) store[first_ + i] = store_[first_ + static_cast<size_t>(order[i])];
  return store;
}

template <class T>
void EndsRoomArray<T>::Adopt(T* store) {
  std::free(store_);
  store_ = store;
}

template <class T>
void EndsRoomArray<T>::Erase(size_t index) {
  if (index < size_ / 2) {
    std::memmove(store_ + first_ + 1, store_ + first_, index * sizeof(T));
    ++first_;
  } else {
    T* at = store_ + first_ + index;
    std::memmove(at, at + 1, (size_ - index - 1) * sizeof(T));
  }
  --size_;
}

template <class T>
void EndsRoomArray<T>::Clear() {
  std::free(store_);
  store_ = nullptr;
  capacity_ = first_ = size_ = 0;
}

template <class T>
bool EndsRoomArray<T>::Reserve(size_t n) {
  // An n below size_ always ends here, so Relocate never gets too small a store.
  if (n <= capacity_ - first_) return true;
  // The room asked for goes after the values, where a fill adds them; a little stays in
  // front, where a history adds its newest.
  size_t front = std::min<size_t>(first_, 16 + n / 64);
  return Relocate(front + n, front);
}

template class EndsRoomArray<base::StringBlock*>;
template class EndsRoomArray<ULONG_PTR>;

std::string_view ListItems::Text(int index) const {
  const base::StringBlock* text = texts_[static_cast<size_t>(index)];
  if (text == nullptr) return {};
  return std::string_view(text->Text(), static_cast<size_t>(text->nDataLength));
}

const char* ListItems::CText(int index) const {
  const base::StringBlock* text = texts_[static_cast<size_t>(index)];
  return text != nullptr ? text->Text() : "";
}

bool ListItems::MakeData() {
  if (data_.size() == texts_.size()) return true;
  if (!data_.Reserve(texts_.capacity())) return false;
  // Each value goes in at the back, where Reserve has made room, so these inserts cannot fail.
  for (size_t i = 0; i < texts_.size(); ++i) data_.Insert(i, 0);
  return true;
}

bool ListItems::SetData(int index, ULONG_PTR data) {
  // Storing 0 while no item has data needs no array, as Data already reads 0.
  if (data != 0 && !MakeData()) return false;
  if (data_.size()) data_[static_cast<size_t>(index)] = data;
  return true;
}

bool ListItems::Insert(int index, base::StringBlock* text, ULONG_PTR data) {
  size_t at = static_cast<size_t>(index);
  bool ok = (data == 0 || MakeData()) && texts_.Insert(at, text);
  if (ok && data_.size() && !data_.Insert(at, data)) {
    // Takes out only the pointer; the hold is released once, below.
    texts_.Erase(at);
    ok = false;
  }
  if (!ok) base::ReleaseStringBlock(text);
  return ok;
}

void ListItems::Erase(int index) {
  size_t at = static_cast<size_t>(index);
  base::ReleaseStringBlock(texts_[at]);
  texts_.Erase(at);
  if (data_.size()) data_.Erase(at);
}

void ListItems::Clear() {
  for (size_t i = 0; i < texts_.size(); ++i) base::ReleaseStringBlock(texts_[i]);
  texts_.Clear();
  data_.Clear();
}

bool ListItems::Reorder(const int* order) {
  if (texts_.size() == 0) return true;
  base::StringBlock** texts = texts_.Permuted(order);
  ULONG_PTR* data = data_.size() ? data_.Permuted(order) : nullptr;
  // Both new stores must exist before either is adopted, or texts and data would fall out of step.
  if (texts == nullptr || (data_.size() && data == nullptr)) {
    std::free(texts);
    std::free(data);
    return false;
  }
  texts_.Adopt(texts);
  if (data != nullptr) data_.Adopt(data);
  return true;
}

bool ListItems::Reserve(size_t nMore) {
  size_t n = texts_.size() + nMore;
  // An empty data array is left alone; MakeData later sizes it by the texts' capacity.
  return texts_.Reserve(n) && (data_.size() == 0 || data_.Reserve(n));
}

}  // namespace controls
