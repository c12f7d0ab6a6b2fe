/*
 * Runs the merivan executable as a child process for the end-to-end tests and collects its exit
 * status, stdout and stderr. MerivanCommand puts the executable path before the given arguments,
 * and ChildEnvironment gives the locale settings. RunMerivan and RunMerivanThrough go through Run,
 * which reads all output and then waits for exit, both within one shared five-minute limit.
 * StartMerivan instead returns the started child to a test that talks to it.
 */
#include "tests/support/merivan_process.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace merivan::e2e {

namespace {

// Longer than any export of the tests takes, even under the sanitizers.
constexpr std::chrono::minutes kRunLimit{5};

// The test's environment without DISPLAY, in the given locale.
std::vector<std::string> ChildEnvironment(const std::string& locale) {
  // LANG and LC_ALL both carry the locale, and LOCPATH points at the locales directory in the
  // build tree.
  return {"DISPLAY", "LC_*", "LANGUAGE", "LANG=" + locale, "LC_ALL=" + locale,
          std::string("LOCPATH=") + MERIVAN_BINARY_DIR + "/locales"};
}

std::vector<std::string> MerivanCommand(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {MERIVAN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

RunResult Run(const std::vector<std::string>& argv, const std::string& locale, const std::string& stderrPath) {
  // A session of its own without a controlling terminal: a protected table
  // must not ask on the terminal the tests were started from.
  testing::ChildProcess child(argv, ChildEnvironment(locale), stderrPath, testing::ChildSession{true, ""});
  if (!child.Started()) throw std::runtime_error("cannot start " + argv[0]);
  child.CloseStdin();
  const auto started = std::chrono::steady_clock::now();
  testing::ChildOutput output = child.ReadToEnd(kRunLimit);
  // What ReadToEnd left of the limit goes to Wait, but never less than 100 ms, so a child that
  // closed its pipes late still gets reaped.
  const auto left = kRunLimit - (std::chrono::steady_clock::now() - started);
  const std::optional<int> status =
      child.Wait(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(left), std::chrono::milliseconds(100)));
  RunResult r;
  // No status means Wait timed out; that case and a negative status both report -1.
  r.exitStatus = status && *status >= 0 ? *status : -1;
  r.out = std::move(output.out);
  r.err = std::move(output.err);
  if (!status) r.err += "[still running after " + std::to_string(kRunLimit.count()) + " minutes: killed]";
  return r;
}

}  // namespace

std::unique_ptr<testing::ChildProcess> StartMerivan(const std::vector<std::string>& args,
                                                    const testing::ChildSession& session, const std::string& locale) {
  auto child = std::make_unique<testing::ChildProcess>(MerivanCommand(args), ChildEnvironment(locale), "", session);
  if (!child->Started()) throw std::runtime_error("cannot start " + std::string(MERIVAN_EXE));
  return child;
}

RunResult RunMerivan(const std::vector<std::string>& args, const std::string& locale, const std::string& stderrPath) {
  return Run(MerivanCommand(args), locale, stderrPath);
}

RunResult RunMerivanThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args) {
  std::vector<std::string> argv = launcher;
  const std::vector<std::string> command = MerivanCommand(args);
  argv.insert(argv.end(), command.begin(), command.end());
  // Always the Czech locale, with stderr through the pipe.
  return Run(argv, "cs_CZ.UTF-8", "");
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool OnlyLostCharactersNote(const std::string& err, const std::string& table) {
  const std::string start = "merivan: ";
  // For "merivan: 6 characters of Adresati have …", the count part is the text between "merivan: "
  // and " of Adresati".
  const size_t of = err.find(" of " + table + " ha");
  if (err.rfind(start, 0) != 0 || of == std::string::npos) return false;
  static const std::regex count("[1-9][0-9]* characters?");
  static const std::regex rest(" ha(s|ve) no place in the output's code page and w(as|ere) written as \"\\?\" "
                               "\\(the first in field [^\n]+ of record [1-9][0-9]*\\)\n");
  // Skipping four characters plus the table name leaves " have no place …", which must end in the
  // newline with nothing after it.
  return std::regex_match(err.substr(start.size(), of - start.size()), count) &&
         std::regex_match(err.substr(of + 4 + table.size()), rest);
}

}  // namespace merivan::e2e
