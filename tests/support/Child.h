// A piece of a test run in a forked process: for what must not happen to the test
// program itself (a signal that ends it, a call that never returns, a resource limit)
// and for what only an unprivileged user meets (a permission refused).
#pragma once

#include <functional>
#include <string>

namespace child {

struct Options {
  // Run as the user and group "nobody" (65534) when the tests run as root; an
  // ordinary user stays who it is.
  bool unprivileged = false;
  // A child still running after this long is ended by SIGALRM.
  unsigned deadlineSeconds = 10;
};

// What the child found: the text fn answers ("" when all was as expected), or how the
// child ended otherwise ("signal 25", "exit 3").
std::string Run(const std::function<std::string()>& fn, const Options& options = {});

// The user an unprivileged child runs as.
unsigned UnprivilegedUid();

}  // namespace child
