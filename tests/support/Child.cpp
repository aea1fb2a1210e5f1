/*
 * Runs a callback in a forked child and carries its answer back over a pipe. The child writes the
 * text and leaves; the parent reads to end of file, then reaps the child and lets a signal or a
 * nonzero exit code replace the text.
 */
#include "Child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace child {
namespace {

constexpr unsigned kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

unsigned UnprivilegedUid() { return geteuid() == 0 ? kNobody : geteuid(); }

std::string Run(const std::function<std::string()>& fn, const Options& options) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    close(fds[0]);
    alarm(options.deadlineSeconds);
    std::string report;
    // Groups are dropped before the user, since a process that has given up root may no longer
    // change them.
    if (options.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      report = "could not become nobody";
    else
      report = fn();
    WriteAll(fds[1], report);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or flush twice.
    _exit(0);
  }
  // While the parent still holds the write end, read never reports end of file and the loop below
  // would hang.
  close(fds[1]);
  std::string report;
  char buf[512];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  return report;
}

}  // namespace child
