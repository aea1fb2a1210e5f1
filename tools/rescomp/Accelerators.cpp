// ACCELERATORS: eight bytes an entry, the flags word, the key, the command id and a
// padding word; 0x80 in the flags marks the last entry.
#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"

namespace rescomp {
namespace {

// Without this bit the key is a character code, not a virtual key. The bits add up: VIRTKEY, SHIFT
// and CONTROL together give 0x0D.
constexpr uint16_t kVirtKey = 0x01;
constexpr uint16_t kNoInvert = 0x02;
constexpr uint16_t kShift = 0x04;
constexpr uint16_t kControl = 0x08;
constexpr uint16_t kAlt = 0x10;
// Not a keyword of the source text; ParseAccelerators adds it once the block is closed.
constexpr uint16_t kLast = 0x80;

// A key as read, before the options after it are known. `caret` and `lowerLetter` remember how it
// was written, because both matter only if VIRTKEY follows.
struct Event {
  uint16_t key;
  bool caret;  // "^C": the control character of C
  bool lowerLetter;
  Location where;
};

// Takes either a number or a quoted string. An empty string, a longer one or a byte from 0x80 up
// ends in Fail.
Event ReadEvent(Parser& p) {
  Event e{0, false, false, p.Peek().where};
  if (p.Peek().kind != TokenKind::String) {
    e.key = p.Word("key");
    return e;
  }
  Token s = p.Next();
  const std::string& t = s.text;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (t.size() == 2 && t[0] == '^' && letter(t[1])) {
    // Clearing 0x20 makes the letter a capital, so "^C" and "^c" both give 0x43 - 0x41 + 1 = 3.
    e.key = static_cast<uint16_t>((t[1] & ~0x20) - 'A' + 1);
    e.caret = true;
  } else if (t.size() == 1 && static_cast<unsigned char>(t[0]) < 0x80) {
    e.key = static_cast<uint8_t>(t[0]);
    e.lowerLetter = t[0] >= 'a' && t[0] <= 'z';
  } else {
    Fail(s.where, "an accelerator key is one ASCII character or ^ and a letter");
  }
  return e;
}

}  // namespace

void ParseAccelerators(Parser& p, const ResourceName& name, const Location& where) {
  p.SkipOptions();
  p.OpenBlock();
  ByteWriter w;
  // Which entry is the last is known only at the end of the block, so its flags are kept until
  // then.
  uint16_t lastFlags = 0;
  while (!p.CloseBlock()) {
    Event event = ReadEvent(p);
    p.Expect(",");
    uint16_t id = p.Word("command id");
    bool ascii = false;
    uint16_t flags = 0;
    static const struct {
      const char* keyword;
      uint16_t flag;
    } options[] = {{"VIRTKEY", kVirtKey}, {"NOINVERT", kNoInvert}, {"SHIFT", kShift},
                   {"CONTROL", kControl}, {"ALT", kAlt}};
    while (p.Accept(",")) {
      if (p.AcceptKeyword("ASCII")) {
        // ASCII has no bit of its own and is noted apart, to catch it together with VIRTKEY.
        ascii = true;
        continue;
      }
      Token option = p.Next();
      bool found = false;
      for (const auto& o : options) {
        if (Parser::IsKeyword(option, o.keyword)) {
          flags |= o.flag;
          found = true;
        }
      }
      if (!found) Fail(option.where, "unknown accelerator option '" + option.text + "'");
    }
    // The checks wait until all options are read, since these may come in any order.
    bool virtKey = flags & kVirtKey;
    if (virtKey && ascii) Fail(event.where, "an accelerator is ASCII or VIRTKEY, not both");
    if (!virtKey && (flags & (kShift | kControl)))
      Fail(event.where, "SHIFT and CONTROL apply to VIRTKEY accelerators only");
    if (virtKey && event.caret) Fail(event.where, "a ^ key cannot be a VIRTKEY");
    // The virtual key of a letter is its capital.
    if (virtKey && event.lowerLetter) event.key = static_cast<uint16_t>(event.key - 'a' + 'A');
    lastFlags = flags;
    w.Word(flags);
    w.Word(event.key);
    w.Word(id);
    w.Word(0);
  }
  // Rewrites the flags word of the last entry: with three entries, 24 bytes, that is the word at
  // 16. An empty table has no entry to mark.
  if (w.Size() > 0) w.PutWord(w.Size() - 8, static_cast<uint16_t>(lastFlags | kLast));
  p.Out().Add(kAccelerator, name, w.Take(), where);
}

}  // namespace rescomp
