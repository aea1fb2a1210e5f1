/*
 * Answers the reading calls of the Win32 registry from an in-memory tree that a registered source
 * fills. Resolve turns a handle into a path and a tree: a root key gets a tree filled anew on each
 * call, while an opened key keeps the one it was opened with and shares it with keys opened below
 * it. Repeated reads through one opened key therefore agree, while reads through a root may
 * differ. The source and the set of open handles sit in one State behind one mutex.
 */
#include "base/Registry.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "base/winbase.h"
#include "base/winreg.h"

namespace base {
namespace {

// An HKEY given to a program is the address of one of these. It is owned by the open set from
// RegOpenKeyExA until RegCloseKey deletes it.
struct OpenKey {
  std::string path;
  std::shared_ptr<const RegistryTree> tree;  // as the desktop was when it was opened
};

struct State {
  std::mutex lock;
  RegistrySource source;
  std::set<OpenKey*> open;
};

State& TheState() {
  // Never deleted, so that calls made while static objects are being destroyed at exit still find
  // it.
  static State* s = new State;
  return *s;
}

const char* RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "hkey_classes_root";
  if (key == HKEY_CURRENT_USER) return "hkey_current_user";
  if (key == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
  if (key == HKEY_USERS) return "hkey_users";
  return nullptr;
}

std::string Lower(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A double-byte character is copied whole, because its trail byte can have the value of a
    // capital letter and must not be changed.
    if (IsDBCSLeadByte(c) && i + 1 < s.size()) {
      out += s[i];
      out += s[++i];
    } else {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
  }
  return out;
}

// The key's path and the tree it reads from; false for a handle that is not open.
bool Resolve(HKEY key, std::string& path, std::shared_ptr<const RegistryTree>& tree) {
  if (const char* root = RootName(key)) {
    path = root;
    State& s = TheState();
    auto fresh = std::make_shared<RegistryTree>();
    RegistrySource source;
    {
      std::lock_guard<std::mutex> g(s.lock);
      // The source is copied under the lock but run outside it. The mutex is not recursive, so a
      // source that called back into these functions would otherwise block itself.
      source = s.source;
    }
    if (source) source(*fresh);
    tree = fresh;
    return true;
  }
  State& s = TheState();
  std::lock_guard<std::mutex> g(s.lock);
  OpenKey* k = reinterpret_cast<OpenKey*>(key);
  // The handle is looked up as a mere address before anything is read through it. Path and tree
  // are then copied out, so the caller can go on with them even if another thread closes the key.
  if (!s.open.count(k)) return false;
  path = k->path;
  tree = k->tree;
  return true;
}

// A key exists when it holds values or has sub-keys.
bool Exists(const RegistryTree& tree, const std::string& path) {
  auto it = tree.lower_bound(path);
  if (it == tree.end()) return false;
  if (it->first == path) return true;
  return it->first.compare(0, path.size() + 1, path + "\\") == 0;
}

// Sizes count the ending zero: "abc" needs 4. With a null data only the size is reported; with
// room for 3 the answer is ERROR_MORE_DATA, size becomes 4 and the buffer is left alone.
LONG Copy(const std::string& value, LPBYTE data, LPDWORD size) {
  DWORD needed = static_cast<DWORD>(value.size() + 1);
  if (!data) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  memcpy(data, value.c_str(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

void SetRegistrySource(RegistrySource source) {
  State& s = TheState();
  std::lock_guard<std::mutex> g(s.lock);
  s.source = std::move(source);
}

// Empty parts are dropped, so leading, doubled and trailing separators do not matter:
// "\.HTM\\Shell\" below hkey_classes_root gives "hkey_classes_root\.htm\shell". The root is taken
// as it is and must already be lower-case.
std::string RegistryPath(const std::string& root, const char* subKey) {
  std::string path = root;
  std::string part;
  auto flush = [&] {
    if (!part.empty()) path += "\\" + Lower(part);
    part.clear();
  };
  for (const char* p = subKey ? subKey : ""; *p; ++p) {
    if (*p == '\\') {
      // Only a backslash reached here separates. One that is the trail byte of a double-byte
      // character is consumed with its lead byte below.
      flush();
    } else if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
      part += *p++;
      part += *p;
    } else {
      part += *p;
    }
  }
  flush();
  return path;
}

}  // namespace base

using namespace base;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // The store can only be read, so a request for any writing right is refused before the key is
  // looked up.
  if (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) return ERROR_ACCESS_DENIED;
  std::string path;
  std::shared_ptr<const RegistryTree> tree;
  if (!Resolve(key, path, tree)) return ERROR_INVALID_HANDLE;
  path = RegistryPath(path, subKey);
  if (!Exists(*tree, path)) return ERROR_FILE_NOT_FOUND;
  // Each open makes its own handle, even for an empty sub-key, and each needs its own RegCloseKey.
  OpenKey* k = new OpenKey{path, tree};
  State& s = TheState();
  std::lock_guard<std::mutex> g(s.lock);
  s.open.insert(k);
  *result = reinterpret_cast<HKEY>(k);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_READ, result);
}

LONG RegCloseKey(HKEY key) {
  // Root keys are constants and not in the open set, so closing one does nothing and succeeds.
  if (RootName(key)) return ERROR_SUCCESS;
  State& s = TheState();
  std::lock_guard<std::mutex> g(s.lock);
  OpenKey* k = reinterpret_cast<OpenKey*>(key);
  if (!s.open.erase(k)) return ERROR_INVALID_HANDLE;
  delete k;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::string path;
  std::shared_ptr<const RegistryTree> tree;
  if (!Resolve(key, path, tree)) return ERROR_INVALID_HANDLE;
  // A key that has only sub-keys has no node of its own in the tree, hence no values either.
  auto k = tree->find(path);
  if (k == tree->end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(Lower(name ? name : ""));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = REG_SZ;
  // Without a size the call can still ask whether the value exists and what type it has, but it
  // cannot fill a buffer.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  return Copy(v->second, data, size);
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR value, PLONG size) {
  HKEY sub = key;
  if (subKey && *subKey) {
    LONG r = RegOpenKeyExA(key, subKey, 0, KEY_QUERY_VALUE, &sub);
    if (r != ERROR_SUCCESS) return r;
  }
  DWORD n = size ? static_cast<DWORD>(*size) : 0;
  LONG r = RegQueryValueExA(sub, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &n);
  // A key whose default value was never set reads as an empty text.
  if (r == ERROR_FILE_NOT_FOUND) {
    std::string path;
    std::shared_ptr<const RegistryTree> tree;
    // The query failed before Copy, so n still holds the caller's buffer size. An empty text needs
    // 1 byte, for its ending zero.
    if (Resolve(sub, path, tree)) r = Copy(std::string(), reinterpret_cast<LPBYTE>(value), &n);
  }
  // Only a handle opened above is closed; the caller's own key stays open.
  if (sub != key) RegCloseKey(sub);
  if (size) *size = static_cast<LONG>(n);
  return r;
}
