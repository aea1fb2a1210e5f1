/*
 * Holds a long text either as UTF-8 or as a shared CP932 block, and makes the UTF-8 again from the
 * block on request. One mutex guards the change of form, and a thread that holds a Conversion must
 * not call the text's own Utf8, which takes the same lock.
 */
#include "seam/SharedClipboardText.h"

#include <algorithm>
#include <string>

#include "base/Transcode.h"

namespace backend {

SharedClipboardText::~SharedClipboardText() {
  if (ansi_ != nullptr) base::ReleaseStringBlock(ansi_);
}

std::string SharedClipboardText::Utf8() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ansi_ == nullptr) return utf8_;
  const unsigned char* cp932 = reinterpret_cast<const unsigned char*>(ansi_->Text());
  size_t n = static_cast<size_t>(ansi_->nDataLength), done = 0;
  std::string out, piece;
  out.reserve(n);
  // A piece at a time, so that no buffer of three times the text is laid out.
  const size_t kPiece = size_t{1} << 20;
  while (done < n) {
    piece.resize(3 * kPiece + 3);
    base::transcode::Writer<char> w{piece.data()};
    done += base::transcode::Cp932ToUtf8(cp932 + done, n - done, std::min(kPiece, n - done), w);
    out.append(piece.data(), static_cast<size_t>(w.p - piece.data()));
  }
  return out;
}

void SharedClipboardText::Conversion::Exact(base::StringBlock* pBlock) {
  if (pBlock == nullptr || !base::ShareStringBlock(pBlock)) return;
  // The new hold is taken before the old one goes, so the block already held may be passed again.
  if (text_.ansi_ != nullptr) base::ReleaseStringBlock(text_.ansi_);
  text_.ansi_ = pBlock;
  // Swapping with a temporary frees the buffer, which clear() may keep.
  std::string().swap(text_.utf8_);
}

}  // namespace backend
