// Command lines as Windows programs receive them.
#pragma once

#include <string>
#include <vector>

namespace shell {

// Splits a command line the way the C run time builds argv: white space separates,
// double quotes group, backslashes are literal except before a quote (2n of them give
// n and the quote delimits; 2n+1 give n and a literal quote), and inside quotes a
// doubled quote is a literal one. The program name (the first word) ends at the
// closing quote or white space and takes no escapes.
std::vector<std::string> SplitCommandLine(const char* cmdLine);
// One argument written so that SplitCommandLine reads it back unchanged.
std::string QuoteArgument(const std::string& arg);

}  // namespace shell
