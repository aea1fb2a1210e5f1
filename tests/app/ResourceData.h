// The program's resources as the test program holds them, read from its own module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32.h"

// The bytes of one resource; empty when there is none.
std::vector<uint8_t> ResourceData(LPCSTR type, UINT id);
// The string through LoadStringA, in CP932; empty when there is none.
std::string LoadedString(UINT id);
std::string AnsiFromUtf16(const std::u16string& text);

// A string resource split at its line break: the menu prompt and the tooltip.
struct PromptAndTip {
  std::string prompt;
  std::string tip;
  bool hasTip = false;
};
PromptAndTip SplitPrompt(const std::string& text);

// The command ids of a toolbar resource, 0 for each separator; empty when the
// resource is missing or malformed.
std::vector<UINT> ToolbarButtons(UINT id);
