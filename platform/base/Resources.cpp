// Finding and reading the resources of a module.
#include <cstring>
#include <string>

#include "base/Module.h"
#include "base/ResourceTable.h"
#include "base/mbstring.h"
#include "base/winbase.h"

using base::ResourceTable;

namespace base {

void AddResource(HMODULE module, LPCSTR type, LPCSTR name, const void* data, DWORD size) {
  ResourceTable::Instance().Add(module, type, name, data, size);
}

bool RemoveResource(HMODULE module, LPCSTR type, LPCSTR name) {
  return ResourceTable::Instance().Remove(module, type, name);
}

}  // namespace base

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return ResourceTable::Instance().Find(module, type, name);
}

// Resources carry no language here: every language finds the one resource.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD) {
  return ResourceTable::Instance().Find(module, type, name);
}

HGLOBAL LoadResource(HMODULE, HRSRC res) {
  const void* data;
  DWORD size;
  if (!ResourceTable::Instance().Data(res, data, size)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<void*>(data);
}

// A loaded resource is its data already.
LPVOID LockResource(HGLOBAL res) { return res; }

DWORD SizeofResource(HMODULE, HRSRC res) {
  const void* data;
  DWORD size;
  if (!ResourceTable::Instance().Data(res, data, size)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return size;
}

// Resources are static data; there is nothing to free.
BOOL FreeResource(HGLOBAL) { return FALSE; }

// A string table block holds strings id & ~15 to id | 15 of block id / 16 + 1, each a
// WORD count of UTF-16LE units followed by the units; an empty string is no string.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  buffer[0] = 0;
  HRSRC res = FindResourceA(instance, MAKEINTRESOURCE(id / 16 + 1), RT_STRING);
  const void* data;
  DWORD size;
  if (!res || !ResourceTable::Instance().Data(res, data, size) || !data) return 0;
  auto bytes = static_cast<const unsigned char*>(data);
  size_t at = 0;
  auto word = [&](size_t offset) { return static_cast<WORD>(bytes[offset] | bytes[offset + 1] << 8); };
  for (UINT i = 0; i < id % 16; ++i) {
    if (at + 2 > size) return 0;
    at += 2 + 2 * static_cast<size_t>(word(at));
  }
  if (at + 2 > size) return 0;
  size_t count = word(at);
  at += 2;
  if (count == 0 || at + 2 * count > size) return 0;
  std::u16string units(count, u'\0');
  for (size_t k = 0; k < count; ++k) units[k] = word(at + 2 * k);
  std::string text = mbcs::AnsiFromUtf16(units);
  size_t n = text.size();
  if (n > static_cast<size_t>(max - 1)) n = static_cast<size_t>(max - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}
