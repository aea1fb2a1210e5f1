// The text/uri-list of dragged files: file:// addresses, one a line.
#pragma once

#include <string>
#include <vector>

namespace backend {

// The file:// address of each path, each line ended by CR LF, every byte but the
// unreserved characters and "/" escaped as %XX.
std::string FileUriList(const std::vector<std::string>& paths);
// The paths of the list's files on this machine (host empty, "localhost" or this
// host's name), unescaped; comments, other schemes and other hosts are left out.
std::vector<std::string> PathsFromUriList(const std::string& list);

}  // namespace backend
