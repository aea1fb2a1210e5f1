// Starting other programs: never through a shell, detached from this process.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct SpawnResult {
  enum Outcome {
    Started,        // running, or it ended with exitCode
    NotFound,       // no such program
    PathNotFound,   // its directory, or the working directory, does not exist
    NotExecutable,  // found but could not be run
    NoResources,    // no process could be made
  };
  Outcome outcome = NoResources;
  bool exited = false;  // the program ended within the wait; exitCode is its status
  int exitCode = 0;     // 128 + the signal number when a signal ended it
};

// Runs argv[0] (a path, or a name looked up on PATH) with the arguments exactly as given
// (UTF-8), in its own session, with `directory` as its working directory when not empty,
// and its input from /dev/null. Waits up to waitMs for it to end; a program still running
// then goes on by itself and is never this process's child to reap.
SpawnResult Spawn(const std::vector<std::string>& argv, const std::string& directory,
                  int waitMs);

}  // namespace shell
