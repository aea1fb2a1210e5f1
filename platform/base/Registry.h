// The registry's store: keys by their full path, filled from the desktop each time a
// key is opened, so a program always sees the desktop's current choices.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace base {

// A key's values by lower-case name, "" for the default value.
struct RegistryKey {
  std::map<std::string, std::string> values;
};
// Keys by lower-case path from the root, "hkey_classes_root\.htm".
typedef std::map<std::string, RegistryKey> RegistryTree;

// Adds what the desktop answers to the tree; the shell registers the desktop's source.
typedef std::function<void(RegistryTree&)> RegistrySource;
void SetRegistrySource(RegistrySource source);

// The lower-case path of a sub-key below a root key, its separators folded.
std::string RegistryPath(const std::string& root, const char* subKey);

}  // namespace base
