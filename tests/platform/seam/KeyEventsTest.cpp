/*
 * Checks how a key stroke becomes backend events and how typed text is filtered. Both tests run
 * tables of cases, with text given as UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include "seam/KeyEvents.h"

using backend::Event;
using backend::EventType;
using backend::KeyStroke;

TEST(KeyEvents, APressCarriesWhatItTypedAndOnlyAKeylessTextComesAlone) {
  struct Case {
    const char* name;
    KeyStroke key;
    // The events expected, in order; an empty list means the stroke produces nothing.
    std::vector<std::pair<EventType, std::string>> events;
  } cases[] = {
      {"a letter", {true, 'A', 0x1E, false, false, "a"}, {{EventType::KeyDown, "a"}}},
      {"its release", {false, 'A', 0x1E, false, false, "a"}, {{EventType::KeyUp, ""}}},
      {"Return", {true, 0x0D, 0x1C, false, false, "\r"}, {{EventType::KeyDown, ""}}},
      {"a symbol no key names", {true, 0, 0, false, false, "\xE6\x97\xA5"}, {{EventType::Text, "\xE6\x97\xA5"}}},
      {"a keyless release", {false, 0, 0, false, false, ""}, {}},
      {"a keyless control character", {true, 0, 0, false, false, "\x1B"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Event> out;
    backend::AppendKeyEvents(c.key, out);
    std::vector<std::pair<EventType, std::string>> got;
    // Only type and text are compared, so a wrong key code would pass unnoticed here.
    for (const Event& e : out) got.emplace_back(e.type, e.text);
    EXPECT_EQ(got, c.events);
  }
}

// A broken sequence costs only its own bytes: in E3 81 z the z is no continuation byte, so it
// survives. The literal "\x7F" "c" is split because c would otherwise be read as another hex
// digit.
TEST(KeyEvents, PrintableTextDropsControlCharactersAndBrokenSequences) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\tb\r\n\x7F" "c", "abc"},
      {"\xC2\x85x\xC2\xA0", "x\xC2\xA0"},                   // C1 NEL dropped, no-break space kept
      {"\xE3\x81\x82\xF0\x9F\x98\x80", "\xE3\x81\x82\xF0\x9F\x98\x80"},
      {"\x80z\xFFy", "zy"},                                 // stray bytes
      {"\xE3\x81z", "z"},                                   // a sequence cut short
      {"q\xE3\x81", "q"},                                   // cut short at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(backend::PrintableText(c.in), c.out);
  }
}
