// Another program's long text, held once for the backend and the window system. The
// backend keeps it for when that program goes (the clipboard keeps its text then); the
// window system converts it to CP932 and, when that form is the very text, keeps the
// CP932 block in its place and lets the UTF-8 go. Whoever asks for the UTF-8 later gets
// it made again from the block. A conversion holds the text: a read waits for it.
#pragma once

#include <mutex>
#include <string>

#include "base/StringBlock.h"

namespace backend {

// Texts of at least this many bytes cross the seam held so.
constexpr size_t kSharedClipboardText = size_t{4} << 20;

class SharedClipboardText {
 public:
  explicit SharedClipboardText(std::string utf8) : utf8_(std::move(utf8)) {}
  ~SharedClipboardText();
  SharedClipboardText(const SharedClipboardText&) = delete;
  SharedClipboardText& operator=(const SharedClipboardText&) = delete;

  // The text in UTF-8.
  std::string Utf8() const;

  // The window system's conversion, for as long as this object lives: the UTF-8 to
  // work on, and Exact to put the text's exact CP932 form in its place.
  class Conversion {
   public:
    explicit Conversion(SharedClipboardText& text) : text_(text), lock_(text.mutex_) {}
    std::string& Utf8() { return text_.utf8_; }
    // Takes a hold of its own on the block, which holds the very text.
    void Exact(base::StringBlock* pBlock);

   private:
    SharedClipboardText& text_;
    std::unique_lock<std::mutex> lock_;
  };

 private:
  mutable std::mutex mutex_;
  std::string utf8_;
  base::StringBlock* ansi_ = nullptr;  // when set, the text, and utf8_ is empty
};

}  // namespace backend
