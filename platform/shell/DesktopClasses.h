// The registry's classes as the desktop answers them: ".htm" names the class of web
// pages, whose open command runs the program the desktop's MIME defaults choose for
// text/html (or, failing that, for http links).
#pragma once

#include <string>
#include <vector>

#include "base/Registry.h"

namespace shell {

void AddDesktopClasses(base::RegistryTree& tree);

// A desktop entry's Exec line as a command line in the platform's quoting, the
// document's place given as "%1"; empty when the line is not well formed.
std::string CommandFromExec(const std::string& exec);

}  // namespace shell
