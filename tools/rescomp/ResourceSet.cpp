/*
 * Gathers the resources of one module, refuses duplicates and packs strings into blocks. Add and
 * AddString note where each key was first defined, so that an error can name both places. Finish
 * moves the resources out in the order added and puts the string blocks after them.
 */
#include "ResourceSet.h"

#include "ByteWriter.h"
#include "CompileError.h"

namespace rescomp {
namespace {

std::string Describe(const Location& where) { return where.file->path + ":" + std::to_string(where.line); }

}  // namespace

void ResourceSet::Add(uint16_t type, const ResourceName& name, std::vector<uint8_t> data, const Location& where) {
  auto [it, added] = seen_.try_emplace({type, name}, Describe(where));
  if (!added) Fail(where, "resource defined again (first at " + it->second + ")");
  resources_.push_back(Resource{type, name, std::move(data)});
}

void ResourceSet::AddString(uint16_t id, std::u16string text, const Location& where) {
  auto [it, added] = stringsSeen_.try_emplace(id, Describe(where));
  if (!added) Fail(where, "string " + std::to_string(id) + " defined again (first at " + it->second + ")");
  strings_[id] = std::move(text);
}

// Block n holds strings (n - 1) * 16 to (n - 1) * 16 + 15, each a count and its
// units; a string not defined counts 0.
std::vector<Resource> ResourceSet::Finish() {
  std::vector<Resource> out = std::move(resources_);
  auto it = strings_.begin();
  // The map is sorted by id, so each pass starts at the first string not yet written and uses up
  // its block. Ids 17 and 20 fill slots 1 and 4 of block 1, which is named 2; blocks without
  // strings are left out.
  while (it != strings_.end()) {
    uint16_t block = static_cast<uint16_t>(it->first / 16);
    ByteWriter w;
    for (unsigned i = 0; i < 16; ++i) {
      if (it != strings_.end() && it->first == block * 16 + i) {
        w.Word(static_cast<uint16_t>(it->second.size()));
        w.Text(it->second, false);
        ++it;
      } else {
        w.Word(0);
      }
    }
    ResourceName name;
    name.number = static_cast<uint16_t>(block + 1);
    out.push_back(Resource{kString, name, w.Take()});
  }
  return out;
}

}  // namespace rescomp
