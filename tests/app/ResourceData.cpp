/*
 * Fetches strings and toolbar layouts from the running module's resources and turns them into
 * plain values for the tests to compare. ToolbarButtons parses the raw bytes that ResourceData
 * copies out, LoadedString goes through LoadStringA instead, and a failed lookup gives an empty
 * result, not an error.
 */
#include "ResourceData.h"

namespace {

// Little-endian: bytes 34 12 give 0x1234. The caller must first check that at + 1 lies inside the
// vector.
uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::vector<uint8_t> ResourceData(LPCSTR type, UINT id) {
  HMODULE self = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(self, MAKEINTRESOURCE(id), type);
  if (!res) return {};
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(self, res)));
  if (!data) return {};
  return std::vector<uint8_t>(data, data + SizeofResource(self, res));
}

std::string LoadedString(UINT id) {
  char buffer[512];
  int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string AnsiFromUtf16(const std::u16string& text) {
  if (text.empty()) return {};
  auto units = reinterpret_cast<LPCWSTR>(text.data());
  int length = static_cast<int>(text.size());
  int n = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, units, length, out.data(), n, nullptr, nullptr);
  return out;
}

PromptAndTip SplitPrompt(const std::string& text) {
  PromptAndTip p;
  size_t br = text.find('\n');
  p.prompt = text.substr(0, br);
  if (br != std::string::npos) {
    p.tip = text.substr(br + 1);
    p.hasTip = true;
  }
  return p;
}

std::vector<UINT> ToolbarButtons(UINT id) {
  std::vector<uint8_t> b = ResourceData(RT_TOOLBAR, id);
  if (b.size() < 8) return {};
  size_t count = WordAt(b, 6);
  // The ids start at offset 8, so a count of 3 needs at least 14 bytes.
  if (b.size() < 8 + 2 * count) return {};
  std::vector<UINT> ids;
  for (size_t i = 0; i < count; ++i) ids.push_back(WordAt(b, 8 + 2 * i));
  return ids;
}
