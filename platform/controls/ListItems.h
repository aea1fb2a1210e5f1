// The items of a list box: each one's text, held as a shared string block (the caller's
// own block when it shares one, so that a text shown is not a second copy of it), and
// its item data, which takes room only once some item has any. Items lie in one run of
// memory with room kept at both ends, so that adding at the top or the bottom moves
// nothing, and room can be laid out ahead for many items (LB_INITSTORAGE).
#pragma once

#include <cstddef>
#include <string_view>

#include "base/StringBlock.h"
#include "base/wintypes.h"

namespace controls {

// A run of values with room at both ends; inserting or erasing moves the shorter side.
template <class T>
class EndsRoomArray {
 public:
  EndsRoomArray() = default;
  EndsRoomArray(const EndsRoomArray&) = delete;
  EndsRoomArray& operator=(const EndsRoomArray&) = delete;
  ~EndsRoomArray();

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  T& operator[](size_t i) { return store_[first_ + i]; }
  const T& operator[](size_t i) const { return store_[first_ + i]; }
  // False, changing nothing, when memory is short.
  bool Insert(size_t index, T value);
  void Erase(size_t index);
  void Clear();
  // Room for n values in all; false when memory is short.
  bool Reserve(size_t n);
  // A store holding value i at the place of value order[i], for a permutation of
  // size() values, to be taken with Adopt; null when memory is short.
  T* Permuted(const int* order) const;
  void Adopt(T* store);

 private:
  // Moves the values to a new store of the given size, with `front` free slots before them.
  bool Relocate(size_t capacity, size_t front);

  T* store_ = nullptr;
  size_t capacity_ = 0;
  size_t first_ = 0;
  size_t size_ = 0;
};

class ListItems {
 public:
  ListItems() = default;
  ListItems(const ListItems&) = delete;
  ListItems& operator=(const ListItems&) = delete;
  ~ListItems() { Clear(); }

  int Count() const { return static_cast<int>(texts_.size()); }
  std::string_view Text(int index) const;
  // The same, ending with its zero byte.
  const char* CText(int index) const;
  // Whether any item has item data.
  bool HasData() const { return data_.size() != 0; }
  ULONG_PTR Data(int index) const { return data_.size() ? data_[static_cast<size_t>(index)] : 0; }
  bool SetData(int index, ULONG_PTR data);
  // Takes over the caller's hold on the text (null: an empty text); false, the hold
  // released, when memory is short.
  bool Insert(int index, base::StringBlock* text, ULONG_PTR data);
  void Erase(int index);
  void Clear();
  // Room for nMore items beyond those there; false when memory is short.
  bool Reserve(size_t nMore);
  size_t Capacity() const { return texts_.capacity(); }
  // Item i becomes the one that was at order[i], with its data; order names each item
  // once. False, changing nothing, when memory is short.
  bool Reorder(const int* order);

 private:
  // Item data for every item, made when the first item gets any.
  bool MakeData();

  EndsRoomArray<base::StringBlock*> texts_;
  EndsRoomArray<ULONG_PTR> data_;
};

}  // namespace controls
