#include "corvane/ini_file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace corvane {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/corvane-lock-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An environment variable set for one test, then put back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(UserDataSourceFile, OdbciniElseTheUsersHomeFolder) {
  {
    const ScopedVariable odbcini("ODBCINI", "/elsewhere/user.ini");
    EXPECT_EQ(userDataSourceFile(), "/elsewhere/user.ini");
  }
  // An empty ODBCINI names no file; HOME is not looked at.
  const ScopedVariable odbcini("ODBCINI", "");
  const ScopedVariable home("HOME", "/not/the/home");
  EXPECT_EQ(userDataSourceFile(), std::string(getpwuid(getuid())->pw_dir) + "/.odbc.ini");
}

// The lock is the one flock(1) takes: a holder of it keeps a request waiting
// until it lets go. A missing file is made, as the installer would make it.
TEST(IniFileLock, WaitsForAnotherHolderOfTheFile) {
  const ScratchFolder folder;
  const std::string path = folder.path() + "/user.ini";
  const int other = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  std::atomic<bool> released{false};
  std::atomic<bool> lockedBeforeRelease{false};
  std::thread request([&] {
    const IniFileLock lock(path);
    lockedBeforeRelease = !released;
    EXPECT_FALSE(lock.timedOut());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  released = true;
  close(other);
  request.join();
  EXPECT_FALSE(lockedBeforeRelease);

  const std::string missing = folder.path() + "/made.ini";
  {
    const IniFileLock lock(missing);
    EXPECT_FALSE(lock.timedOut());
  }
  EXPECT_EQ(access(missing.c_str(), F_OK), 0);
  // Nothing to lock: no waiting, no failure.
  EXPECT_FALSE(IniFileLock(folder.path() + "/no/such/folder/user.ini").timedOut());
  EXPECT_FALSE(IniFileLock("").timedOut());
}

}  // namespace
}  // namespace corvane
