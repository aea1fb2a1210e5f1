/*
 * Builds the text of a fatal error and throws it, leaving out the position when the location has
 * no file.
 */
#include "CompileError.h"

namespace rescomp {

void Fail(const Location& where, const std::string& message) {
  if (!where.file) throw CompileError("rescomp: " + message);
  throw CompileError(where.file->path + ":" + std::to_string(where.line) + ": " + message);
}

}  // namespace rescomp
