#pragma once
// Runs the merivan binary as a user would: no display, no terminal to ask a
// password on, stdin at its end, a Czech UTF-8 locale unless the test names
// another. A run that hangs is killed after some minutes (exit status -1, a
// note on stderr).
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace merivan::e2e {

struct RunResult {
  int exitStatus = -1;  // the 8-bit exit status; -1 when killed
  std::string err;      // what it wrote on stderr
  std::string out;      // what it wrote on stdout
};

// `stderrPath`: a file (a terminal, say) for stderr instead of the pipe
// that fills RunResult::err.
RunResult RunMerivan(const std::vector<std::string>& args, const std::string& locale = "cs_CZ.UTF-8",
                     const std::string& stderrPath = "");

// merivan run as RunMerivan runs it, by `launcher`: a command that runs the
// rest of its arguments under other rights or limits (setpriv, prlimit).
RunResult RunMerivanThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args);

// merivan started as RunMerivan starts it, but in `session` (on a terminal
// of its own, say) for a test that talks to it while it runs.
std::unique_ptr<testing::ChildProcess> StartMerivan(const std::vector<std::string>& args,
                                                    const testing::ChildSession& session,
                                                    const std::string& locale = "cs_CZ.UTF-8");

using testing::ReadFile;
using testing::TempDir;
bool FileExists(const std::string& path);

// Whether `err` is nothing but the one line a run adds after exporting
// `table` with characters that the output's code page lacks.
bool OnlyLostCharactersNote(const std::string& err, const std::string& table);

}  // namespace merivan::e2e
