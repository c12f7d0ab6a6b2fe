// Files found by name as Windows finds them: ignoring the case of letters.
#include "merivan/platform/files/find_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace merivan::platform {
namespace {

// What FindFileIgnoringCase(directory, name) gives in a child process after
// `setup` has run there: the path, "none", or the failure's text.
std::string LookInChild(const std::function<bool()>& setup, const std::string& directory, const std::string& name) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    std::string answer = "setup failed";
    std::exception_ptr failure;
    if (setup()) {
      try {
        answer = FindFileIgnoringCase(directory, name).value_or("none");
      } catch (...) {
        failure = std::current_exception();
      }
    }
    // The descriptors taken by UseUpDescriptors go back first: the
    // sanitizers need some to look at an object.
    for (int fd = pipeFds[1] + 1; fd < 1024; ++fd) close(fd);
    if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        answer = e.what();
      }
    }
    const ssize_t ignored = write(pipeFds[1], answer.data(), answer.size());
    static_cast<void>(ignored);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return answer;
}

bool BecomeNobody() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

// Every descriptor but the pipe's in use, as in a process that opened many.
bool UseUpDescriptors() {
  const rlimit few{64, 64};
  if (setrlimit(RLIMIT_NOFILE, &few) != 0) return false;
  while (dup(0) >= 0) {
  }
  return errno == EMFILE;
}

TEST(FindFile, ExactNameFirstThenIgnoringCase) {
  const testing::TempDir dir;
  for (const char* name : {"Pisne.MB", "pisne.mb", "ADRESY.DBT", "data.txt"}) std::ofstream(dir / name) << "x";
  EXPECT_EQ(FindFileIgnoringCase(dir.path(), "pisne.mb"), dir / "pisne.mb");
  EXPECT_EQ(FindFileIgnoringCase(dir.path(), "PISNE.mb"), dir / "Pisne.MB");  // first in byte order
  EXPECT_EQ(FindFileIgnoringCase(dir.path(), "adresy.dbt"), dir / "ADRESY.DBT");
  EXPECT_EQ(FindFileIgnoringCase(dir.path(), "adresy.fpt"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(dir / "missing", "data.txt"), std::nullopt);
}

// A folder that cannot be listed (entered by one who may not read it, or
// with no descriptor left to open it) still gives its files by their exact
// names; a name in another case fails naming the folder and the reason,
// never "not found".
TEST(FindFile, FolderThatCannotBeListedIsNoMissingFile) {
  if (geteuid() != 0) GTEST_SKIP() << "a child must drop from root to nobody";
  const testing::TempDir top;
  const std::string dir = top / "shared";
  ASSERT_EQ(mkdir(dir.c_str(), 0711), 0);
  ASSERT_EQ(chmod(top.path().c_str(), 0711), 0);
  std::ofstream(dir + "/ADRESY.DBT") << "x";
  struct Case {
    std::function<bool()> setup;
    const char* reason;
  };
  for (const Case& c : {Case{BecomeNobody, "Permission denied"}, Case{UseUpDescriptors, "Too many open files"}}) {
    EXPECT_EQ(LookInChild(c.setup, dir, "ADRESY.DBT"), dir + "/ADRESY.DBT");
    EXPECT_EQ(LookInChild(c.setup, dir, "adresy.dbt"),
              "The folder " + dir + " cannot be listed to find adresy.dbt in it: " + c.reason + ".");
  }
  EXPECT_EQ(LookInChild(BecomeNobody, top / "missing", "adresy.dbt"), "none");
}

TEST(FindFile, BesideATableByItsExtension) {
  const testing::TempDir dir;
  for (const char* name : {"ADRESY.DBT", "data.SCH", "pisne.mb"}) std::ofstream(dir / name) << "x";
  struct Case {
    const char* table;
    const char* extension;
    const char* found;  // nullptr: none
  };
  for (const Case& c : {Case{"adresy.dbf", ".dbt", "ADRESY.DBT"}, Case{"Adresy.DBF", ".fpt", nullptr},
                        Case{"data.txt", ".sch", "data.SCH"}, Case{"Pisne.DB", ".MB", "pisne.mb"},
                        Case{"pisne", ".mb", "pisne.mb"}}) {
    const std::optional<std::string> found = FindBesideIgnoringCase(dir / c.table, c.extension);
    if (c.found)
      EXPECT_EQ(found, dir / c.found) << c.table;
    else
      EXPECT_EQ(found, std::nullopt) << c.table;
  }
  EXPECT_EQ(FindBesideIgnoringCase("/merivan-no-such-table.db", ".mb"), std::nullopt);
}

TEST(FindFile, ReplaceExtensionLooksAtTheFileNameOnly) {
  EXPECT_EQ(ReplaceExtension("a/b.db", ".MB"), "a/b.MB");
  EXPECT_EQ(ReplaceExtension("a.dir/b", ".MB"), "a.dir/b.MB");
  EXPECT_EQ(ReplaceExtension("b.tar.gz", ".sch"), "b.tar.sch");
  EXPECT_EQ(ReplaceExtension("b", ".sch"), "b.sch");
}

}  // namespace
}  // namespace merivan::platform
