// The names a script may use without defining them: window, dialog and control
// styles, virtual keys and the standard dialog ids, with their Win32 values.
#pragma once

#include <cstdint>
#include <string>

namespace rescomp {

bool BuiltinSymbol(const std::string& name, int64_t& value);

}  // namespace rescomp
