// Modules of the process: the executable, each shared library, and the platform's
// built-in modules, which exist by name only (their exports are functions of the
// platform, their resources static data).
#pragma once

#include <map>
#include <string>

#include "base/wintypes.h"

namespace base {

// The module holding this code or data; null when no module does.
HMODULE ModuleFromAddress(const void* addr);
// Registers a built-in module (or answers the one already registered under that
// name). Names match without case, with or without a directory and ".dll", so
// LoadLibrary of any path ending in the name finds it.
HMODULE RegisterBuiltinModule(const char* name, std::map<std::string, FARPROC> exports);
// Adds a resource to a module (null: the executable). Type and name are each an integer
// id (MAKEINTRESOURCE) or a string, compared without case; "#123" is id 123. The data
// is not copied and must outlive the module; adding the same type and name again
// replaces the data.
void AddResource(HMODULE module, LPCSTR type, LPCSTR name, const void* data, DWORD size);
// Takes a resource out of a module again, as if it had never been built in (the
// layer's own call, for tests of a program whose resource is missing); handles found
// before no longer load. False when the module has no such resource.
bool RemoveResource(HMODULE module, LPCSTR type, LPCSTR name);

}  // namespace base
