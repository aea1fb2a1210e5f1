// A fault in the input: reported as "file:line: message" and the compiler stops.
#pragma once

#include <stdexcept>
#include <string>

#include "Token.h"

namespace rescomp {

class CompileError : public std::runtime_error {
 public:
  explicit CompileError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void Fail(const Location& where, const std::string& message);

}  // namespace rescomp
