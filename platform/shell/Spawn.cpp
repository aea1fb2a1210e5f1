#include "shell/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace shell {
namespace {

// What the helper processes report on the status pipe.
struct Report {
  char kind;  // 'x': exec or chdir failed, value an errno; 'e': the program ended, value its wait status
  char where;  // for 'x': 'c' chdir, 'e' exec
  int value;
};

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The parent directory of a path with a '/' in it ("." when it has none).
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file to execute, or an empty string with the outcome of the search.
std::string Resolve(const std::string& name, const std::string& directory,
                    SpawnResult::Outcome& failure) {
  if (name.empty()) {
    failure = SpawnResult::NotFound;
    return std::string();
  }
  if (name.find('/') != std::string::npos) {
    std::string path = name;
    if (path[0] != '/' && !directory.empty()) path = directory + "/" + path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      failure = IsDirectory(DirectoryOf(path)) ? SpawnResult::NotFound : SpawnResult::PathNotFound;
      return std::string();
    }
    return path;
  }
  const char* env = getenv("PATH");
  std::string search = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  bool foundUnrunnable = false;
  for (;;) {
    size_t colon = search.find(':', start);
    size_t len = (colon == std::string::npos ? search.size() : colon) - start;
    // An empty entry is the current directory.
    std::string candidate = (len ? search.substr(start, len) : std::string(".")) + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      foundUnrunnable = true;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  failure = foundUnrunnable ? SpawnResult::NotExecutable : SpawnResult::NotFound;
  return std::string();
}

long long MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Send(int fd, char kind, char where, int value) {
  Report r{kind, where, value};
  ssize_t ignored = write(fd, &r, sizeof r);
  (void)ignored;
}

// Runs in the forked processes, where only async-signal-safe calls are allowed: every
// string and array was made before the fork.
[[noreturn]] void RunGrandchild(const char* file, char* const* argv, const char* directory,
                                int devNull, int status) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A signal this process ignores (a broken pipe, a file past the size limit) would
  // stay ignored in the program.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &dfl, nullptr);
  sigaction(SIGXFSZ, &dfl, nullptr);
  if (devNull >= 0) dup2(devNull, STDIN_FILENO);
  // The program must not keep this process's connections and files open.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  if (directory && chdir(directory) != 0) {
    Send(status, 'x', 'c', errno);
    _exit(127);
  }
  execve(file, argv, environ);
  Send(status, 'x', 'e', errno);
  _exit(127);
}

[[noreturn]] void RunIntermediate(const char* file, char* const* argv, const char* directory,
                                  int devNull, int status, int waitMs) {
  setsid();
  pid_t pid = fork();
  if (pid < 0) {
    Send(status, 'x', 'f', EAGAIN);
    _exit(1);
  }
  if (pid == 0) RunGrandchild(file, argv, directory, devNull, status);
  long long deadline = MonotonicMs() + waitMs;
  for (;;) {
    int ws = 0;
    pid_t done = waitpid(pid, &ws, WNOHANG);
    if (done == pid) {
      Send(status, 'e', 0, ws);
      break;
    }
    if (done < 0 || MonotonicMs() >= deadline) break;
    struct timespec pause {0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  _exit(0);
}

}  // namespace

SpawnResult Spawn(const std::vector<std::string>& args, const std::string& directory,
                  int waitMs) {
  SpawnResult result;
  if (args.empty()) {
    result.outcome = SpawnResult::NotFound;
    return result;
  }
  if (!directory.empty() && !IsDirectory(directory)) {
    result.outcome = SpawnResult::PathNotFound;
    return result;
  }
  std::string file = Resolve(args[0], directory, result.outcome);
  if (file.empty()) return result;

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipes[2];
  if (pipe2(pipes, O_CLOEXEC) != 0) {
    result.outcome = SpawnResult::NoResources;
    return result;
  }
  int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const char* dir = directory.empty() ? nullptr : directory.c_str();
  pid_t pid = fork();
  if (pid == 0) RunIntermediate(file.c_str(), argv.data(), dir, devNull, pipes[1], waitMs);
  close(pipes[1]);
  if (devNull >= 0) close(devNull);
  if (pid < 0) {
    close(pipes[0]);
    result.outcome = SpawnResult::NoResources;
    return result;
  }

  result.outcome = SpawnResult::Started;
  // Both helpers' ends close when the program has started (close-on-exec) and the
  // intermediate has left, so reading to the end is reading everything they report.
  Report r;
  for (;;) {
    ssize_t n = read(pipes[0], &r, sizeof r);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) break;
    if (r.kind == 'x') {
      if (r.where == 'f') result.outcome = SpawnResult::NoResources;
      else if (r.where == 'c') result.outcome = SpawnResult::PathNotFound;
      else if (r.value == ENOENT) result.outcome = SpawnResult::NotFound;
      else if (r.value == ENOTDIR) result.outcome = SpawnResult::PathNotFound;
      else if (r.value == ENOMEM || r.value == EAGAIN) result.outcome = SpawnResult::NoResources;
      else result.outcome = SpawnResult::NotExecutable;
    } else if (r.kind == 'e' && result.outcome == SpawnResult::Started) {
      result.exited = true;
      result.exitCode = WIFEXITED(r.value) ? WEXITSTATUS(r.value) : 128 + WTERMSIG(r.value);
    }
  }
  close(pipes[0]);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace shell
