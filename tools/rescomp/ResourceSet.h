// The resources compiled for one module, in the order they were written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Token.h"

namespace rescomp {

// Resource types by their Win32 numbers.
enum ResourceType : uint16_t {
  kCursor = 1,
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kString = 6,
  kAccelerator = 9,
  kRcData = 10,
  kGroupCursor = 12,
  kGroupIcon = 14,
  kToolbar = 241,
};

// A resource's name: a number, or a string (CP932, upper case as the loader
// compares names without case).
struct ResourceName {
  bool isNumber = true;
  uint16_t number = 0;
  std::string text;

  bool operator<(const ResourceName& o) const {
    if (isNumber != o.isNumber) return isNumber;
    return isNumber ? number < o.number : text < o.text;
  }
};

struct Resource {
  uint16_t type;
  ResourceName name;
  std::vector<uint8_t> data;
};

class ResourceSet {
 public:
  void Add(uint16_t type, const ResourceName& name, std::vector<uint8_t> data, const Location& where);
  void AddString(uint16_t id, std::u16string text, const Location& where);
  // A fresh id for an image of an icon or cursor group.
  uint16_t NextImageId() { return ++lastImageId_; }

  // Every resource, the string tables made into their blocks. Called once, at the
  // end: the resources move out.
  std::vector<Resource> Finish();

 private:
  std::vector<Resource> resources_;
  // Where each was defined, as "file:line": a script's files go when it is done.
  std::map<std::pair<uint16_t, ResourceName>, std::string> seen_;
  std::map<uint16_t, std::u16string> strings_;
  std::map<uint16_t, std::string> stringsSeen_;
  uint16_t lastImageId_ = 0;
};

}  // namespace rescomp
