// The generated C++ source: each resource's bytes as a static array, and a static
// initializer that adds them all to the module the source is linked into.
#pragma once

#include <string>
#include <vector>

#include "ResourceSet.h"

namespace rescomp {

// ASCII only, so that the build's execution character set changes nothing in it.
std::string GenerateSource(const std::vector<Resource>& resources, const std::vector<std::string>& scripts);

// A make rule: `target` depends on every file in `files`.
std::string GenerateDepfile(const std::string& target, const std::vector<std::string>& files);

}  // namespace rescomp
