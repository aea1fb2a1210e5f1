/*
 * Runs ShellExecuteA, WinExec and the command line splitting and quoting against a real shell
 * script that writes down how it was started. Recorder makes the script in a temporary directory
 * and hands it the record's path in RECORD_FILE, so a started program has to inherit this
 * process's environment. ShellOpen names that script in PLATFORM_OPEN_COMMAND; a target that gets
 * opened then appears in Argv(), next to the code the call returned. The environment is shared by
 * the whole process, so two Recorders must not be alive at once. A test that starts the script
 * again calls Forget() first, or Argv() would return the earlier record.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/winbase.h"
#include "shell/CommandLine.h"
#include "shell/shellapi.h"
#include "win32.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// ShellExecuteA returns a number dressed as a handle: above 32 means success, anything else is an
// error code.
UINT_PTR Code(HINSTANCE h) { return reinterpret_cast<UINT_PTR>(h); }

// A program that records its argv (NUL-separated, written whole by a rename) and then
// exits with RECORD_EXIT, or stays running as `sleep` when RECORD_SLEEP is set.
class Recorder {
 public:
  Recorder() {
    // mkdtemp writes the final name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/shell-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    script_ = dir_ + "/record-argv";
    // The order of the script's steps matters: the rename comes after the arguments and the signal
    // mask are written, so whoever sees the record can read both. `exec` keeps the process number,
    // so the pid file also names the later `sleep`. The temporary stream closes the file at the
    // end of this statement, before anything runs it.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "printf '%s\\0' \"$0\" \"$@\" > \"$RECORD_FILE.part\"\n"
                              "grep SigIgn /proc/$$/status > \"$RECORD_FILE.sigign\"\n"
                              "mv \"$RECORD_FILE.part\" \"$RECORD_FILE\"\n"
                              "echo $$ > \"$RECORD_FILE.pid\"\n"
                              "if [ -n \"$RECORD_SLEEP\" ]; then exec sleep \"$RECORD_SLEEP\"; fi\n"
                              "exit \"${RECORD_EXIT:-0}\"\n";
    chmod(script_.c_str(), 0755);
    record_ = dir_ + "/argv";
    setenv("RECORD_FILE", record_.c_str(), 1);
    // A value inherited from the surrounding environment would change how the script ends.
    unsetenv("RECORD_EXIT");
    unsetenv("RECORD_SLEEP");
  }
  ~Recorder() {
    std::ifstream pidFile(record_ + ".pid");
    pid_t pid = 0;
    // With RECORD_SLEEP unset the script has ended by itself and its number may belong to another
    // process, so nothing is killed. The variable must be read here, before it is cleared below.
    if (pidFile >> pid && pid > 0 && getenv("RECORD_SLEEP")) kill(pid, SIGTERM);
    unsetenv("RECORD_EXIT");
    unsetenv("RECORD_SLEEP");
    unsetenv("RECORD_FILE");
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
  }

  const std::string& Script() const { return script_; }
  const std::string& Dir() const { return dir_; }
  bool Recorded() const { return access(record_.c_str(), F_OK) == 0; }

  // The recorded argv; waits for a program that was started without waiting for it.
  std::vector<std::string> Argv(DWORD waitMs = 5000) const {
    // Polls in steps of 10 ms, so the default allows 500 sleeps. With 0 it reads at once, and a
    // record that never appears gives an empty vector.
    for (DWORD waited = 0; !Recorded() && waited < waitMs; waited += 10)
      usleep(10 * 1000);
    std::ifstream in(record_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == '\0') {
        // The NUL ends an argument rather than separating two, so an empty argument survives: the
        // bytes a, NUL, NUL give "a" and "".
        out.push_back(all.substr(start, i - start));
        start = i + 1;
      }
    return out;
  }
  // The signal and pid files stay until the next run overwrites them.
  void Forget() const { unlink(record_.c_str()); }
  // The signals the program ignored as it started.
  unsigned long long IgnoredSignals() const {
    std::ifstream in(record_ + ".sigign");
    std::string label, mask;
    in >> label >> mask;
    // The mask is hexadecimal. stoull throws on empty text, so a missing line is read as no signal
    // ignored.
    return std::stoull(mask.empty() ? "0" : mask, nullptr, 16);
  }

 private:
  std::string dir_;
  std::string script_;
  std::string record_;
};

class ShellOpen : public ::testing::Test {
 protected:
  // The Recorder is a member, so the script exists before this runs and outlasts TearDown.
  void SetUp() override { setenv("PLATFORM_OPEN_COMMAND", rec_.Script().c_str(), 1); }
  void TearDown() override { unsetenv("PLATFORM_OPEN_COMMAND"); }
  Recorder rec_;
};

TEST_F(ShellOpen, OpensALinkWithTheTargetAsTheOnlyArgumentAndNoShell) {
  // A shell would break this at the space and the semicolon and run both substitutions. Arriving
  // as one unchanged argument shows that none took part.
  const std::string url = "https://example.com/a b?q=1&r=$(touch x);`id`|cat";
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 42u);
  std::vector<std::string> want = {rec_.Script(), url};
  EXPECT_EQ(rec_.Argv(), want);
  EXPECT_NE(access((rec_.Dir() + "/x").c_str(), F_OK), 0);

  rec_.Forget();
  EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "mailto:someone@example.com", nullptr, nullptr, SW_SHOW)), 32u);
  EXPECT_EQ(rec_.Argv(), (std::vector<std::string>{rec_.Script(), "mailto:someone@example.com"}));

  for (const char* link : {"HTTP://example.com/", "ftp://example.com/f"}) {
    rec_.Forget();
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", link, nullptr, nullptr, SW_SHOW)), 42u) << link;
    EXPECT_EQ(rec_.Argv(), (std::vector<std::string>{rec_.Script(), link}));
  }
}

TEST_F(ShellOpen, TheOpenerDoesNotInheritTheSignalsThisProcessIgnores) {
  struct sigaction ignore {}, oldPipe {}, oldSize {};
  ignore.sa_handler = SIG_IGN;
  // Ignored signals stay ignored across exec, unlike handled ones, which fall back to their
  // default. The starting code therefore has to reset them for the child.
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigaction(SIGXFSZ, &ignore, &oldSize);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOW)), 42u);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigaction(SIGXFSZ, &oldSize, nullptr);
  // Waiting for the record first guarantees that the signal file is there to read.
  ASSERT_EQ(rec_.Argv().size(), 2u);
  unsigned long long ignored = rec_.IgnoredSignals();
  // Signal n is bit n-1 of the mask: SIGPIPE is 13, so bit 12, 0x1000.
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u);
  EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u);
}

TEST_F(ShellOpen, OpensAFileByItsPathInUtf8WithEitherSeparator) {
  // "メモ.txt" in the temporary folder, named in CP932 with backslashes.
  std::string native = rec_.Dir() + "/" + U8(u8"メモ.txt");
  std::ofstream(native) << "x";
  // Same file as above but different bytes; the opener must receive the first spelling, with a
  // slash and in UTF-8.
  std::string ansi = rec_.Dir() + "\\" + "メモ.txt";
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", ansi.c_str(), nullptr, nullptr, SW_SHOW)), 42u);
  EXPECT_EQ(rec_.Argv(), (std::vector<std::string>{rec_.Script(), native}));

  // Relative to the directory given, which the opener runs in.
  rec_.Forget();
  // The name is handed on relative, not joined to the directory, so it only resolves because the
  // opener runs there.
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "メモ.txt", nullptr, rec_.Dir().c_str(), SW_SHOW)), 42u);
  EXPECT_EQ(rec_.Argv(), (std::vector<std::string>{rec_.Script(), U8(u8"メモ.txt")}));
}

TEST_F(ShellOpen, RefusesTargetsAnOpenerCouldMistakeWithoutRunningIt) {
  const char* refused[] = {"-e", "--help", "-https://example.com", "https://example.com/\nx",
                           "a\tb", "https://example.com/\x7F", "\x1B[2J",
                           // Links that would show or run something of this machine's.
                           "file:///bin/sh", "FILE:///etc/passwd", "javascript:alert(1)",
                           "x-terminal-emulator:", "smb://host/share"};
  for (const char* target : refused) {
    // Cleared for each target so that an error left by the previous one cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOW)),
              static_cast<UINT_PTR>(SE_ERR_ACCESSDENIED))
        << target;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << target;
  }
  EXPECT_FALSE(rec_.Recorded());
}

TEST_F(ShellOpen, MapsTheOpenersExitStatus) {
  struct Case {
    const char* exit;
    UINT_PTR result;
  } cases[] = {
      {"0", 42}, {"1", SE_ERR_ASSOCINCOMPLETE}, {"2", SE_ERR_FNF}, {"3", SE_ERR_NOASSOC}, {"4", SE_ERR_ACCESSDENIED},
  };
  // The result depends on the exit status, so the call has to see the opener end before it
  // returns.
  for (const Case& c : cases) {
    setenv("RECORD_EXIT", c.exit, 1);
    rec_.Forget();
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOW)), c.result)
        << "exit " << c.exit;
    EXPECT_TRUE(rec_.Recorded()) << "exit " << c.exit;
  }
}

TEST_F(ShellOpen, AnOpenerStillRunningHasOpenedTheTarget) {
  // The opener outlives the call, so 42 has to come without an exit status. Argv(0) does not wait:
  // the record must be there by the time the call returns. The variable stays set so that the
  // Recorder's destructor stops the sleeper.
  setenv("RECORD_SLEEP", "30", 1);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOW)), 42u);
  EXPECT_EQ(rec_.Argv(0), (std::vector<std::string>{rec_.Script(), "https://example.com/"}));
}

TEST_F(ShellOpen, MissingFilesVerbsAndOpenerFailWithTheirCodes) {
  // A missing file in an existing folder and a missing folder give different codes. The folder
  // code also applies to a bad working directory, even when the target is a link.
  std::string missing = rec_.Dir() + "/none.txt";
  std::string missingDir = rec_.Dir() + "/none/none.txt";
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", missing.c_str(), nullptr, nullptr, SW_SHOW)),
            static_cast<UINT_PTR>(SE_ERR_FNF));
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", missingDir.c_str(), nullptr, nullptr, SW_SHOW)),
            static_cast<UINT_PTR>(SE_ERR_PNF));
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, missingDir.c_str(), SW_SHOW)),
            static_cast<UINT_PTR>(SE_ERR_PNF));
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "https://example.com/", nullptr, nullptr, SW_SHOW)),
            static_cast<UINT_PTR>(SE_ERR_NOASSOC));
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, SW_SHOW)), static_cast<UINT_PTR>(SE_ERR_FNF));
  EXPECT_FALSE(rec_.Recorded());

  // Replaces the command SetUp named; TearDown clears it either way.
  setenv("PLATFORM_OPEN_COMMAND", (rec_.Dir() + "/no-such-opener").c_str(), 1);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOW)),
            static_cast<UINT_PTR>(SE_ERR_NOASSOC));
}

TEST(ShellCommandLine, SplitsAsTheRunTimeBuildsArgv) {
  // A run of n backslashes before a quote gives n/2 of them, and an odd one left over makes the
  // quote literal. Before anything else the run stays whole, so c\\d keeps both. A blank line
  // gives no arguments at all, not one empty one.
  struct Case {
    const char* line;
    std::vector<std::string> argv;
  } cases[] = {
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \"\"", {"prog", ""}},
      {"prog a\\b c\\\\d", {"prog", "a\\b", "c\\\\d"}},
      {"prog a\\\"b", {"prog", "a\"b"}},             // 1 backslash: a literal quote
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},      // 2: one backslash, the quote opens
      {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},        // 3: one backslash and a literal quote
      {"prog \"a\\\\\" b", {"prog", "a\\", "b"}},     // 2 before the closing quote
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},          // a doubled quote inside quotes
      {"\"C:\\Program Files\\x.exe\" -v", {"C:\\Program Files\\x.exe", "-v"}},
      {"C:\\dir\\\"x y", {"C:\\dir\\\"x", "y"}},      // the name takes no escapes
      {"prog \"unterminated arg", {"prog", "unterminated arg"}},
      {"prog ソ\\\"x", {"prog", "ソ\"x"}},  // the 0x5C trail byte of ソ is no backslash
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SplitCommandLine(c.line), c.argv) << c.line;
}

TEST(ShellCommandLine, QuotedArgumentsReadBackUnchanged) {
  const char* args[] = {"plain", "", "a b", "tab\there", "say \"hi\"", "end\\", "dir\\ x\\",
                        "\\\"", "a\\b", "ソ x"};
  for (const char* a : args) {
    std::string line = "prog " + shell::QuoteArgument(a) + " next";
    EXPECT_EQ(shell::SplitCommandLine(line.c_str()), (std::vector<std::string>{"prog", a, "next"})) << line;
  }
  EXPECT_EQ(shell::QuoteArgument("plain"), "plain");
}

TEST(ShellWinExec, RunsTheProgramWithTheSplitArgumentsWithoutWaiting) {
  Recorder rec;
  setenv("RECORD_SLEEP", "30", 1);
  // $HOME and `id` must arrive as written, since no shell expands them, while the last argument
  // changes from CP932 to UTF-8.
  std::string line = "\"" + rec.Script() + "\" one \"two three\" four\\\"five $HOME `id` \"ソ\"";
  EXPECT_EQ(WinExec(line.c_str(), SW_SHOW), 33u);
  std::vector<std::string> want = {rec.Script(), "one", "two three", "four\"five", "$HOME", "`id`", U8(u8"ソ")};
  EXPECT_EQ(rec.Argv(), want);
}

TEST(ShellWinExec, FailsWithTheErrorsOfAProgramThatCannotRun) {
  Recorder rec;
  std::string plain = rec.Dir() + "/plain.txt";
  // The file exists but has neither execute permission nor a program's format, which sets it apart
  // from the missing ones.
  std::ofstream(plain) << "not a program";
  struct Case {
    std::string line;
    UINT result;
  } cases[] = {
      {rec.Dir() + "/missing-program", ERROR_FILE_NOT_FOUND},
      {rec.Dir() + "/missing-dir/program", ERROR_PATH_NOT_FOUND},
      {"no-such-program-anywhere-on-path arg", ERROR_FILE_NOT_FOUND},
      {plain, ERROR_BAD_FORMAT},
      {"", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), SW_SHOW), c.result) << c.line;
}

}  // namespace
