/*
 * Turns one keystroke into at most one event and strips its text of what cannot be printed. A
 * stroke with a virtual key gives a KeyDown or KeyUp; one without gives a Text event, or nothing
 * when no printable text is left.
 */
#include "seam/KeyEvents.h"

namespace backend {

void AppendKeyEvents(const KeyStroke& key, std::vector<Event>& out) {
  std::string typed = key.press ? PrintableText(key.typed) : std::string();
  if (key.vk) {
    Event ev;
    ev.type = key.press ? EventType::KeyDown : EventType::KeyUp;
    ev.vk = key.vk;
    ev.scan = key.scan;
    ev.extended = key.extended;
    ev.repeat = key.press && key.repeat;
    ev.text = std::move(typed);
    out.push_back(std::move(ev));
  } else if (!typed.empty()) {
    Event ev;
    ev.type = EventType::Text;
    ev.text = std::move(typed);
    out.push_back(std::move(ev));
  }
}

std::string PrintableText(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = len != 0 && i + len <= utf8.size();
    unsigned cp = len <= 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; valid && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      valid = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) {
      // Skipping a single byte lets decoding pick up again at the next lead byte.
      ++i;
      continue;
    }
    // The controls from 0x80 to 0x9F go too: C2 85 decodes to 0x85 and is dropped.
    if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out.append(utf8, i, len);
    i += len;
  }
  return out;
}

}  // namespace backend
