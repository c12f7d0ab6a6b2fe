#include "corvane/ini_file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace corvane {
namespace {

// Far longer than a request takes (milliseconds) even on a busy machine; a
// holder that keeps the file longer is stuck, and the request fails.
constexpr std::chrono::seconds kWait{20};
constexpr std::chrono::milliseconds kRetry{1};

}  // namespace

std::string userDataSourceFile() {
  if (const char* named = std::getenv("ODBCINI"); named != nullptr && *named != '\0') return named;
  // unixODBC takes the home folder from the user database, not from HOME.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return {};
  return std::string(found->pw_dir) + "/.odbc.ini";
}

IniFileLock::IniFileLock(const std::string& path) {
  if (path.empty()) return;
  fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  // flock(2) cannot wait for a bounded time, so the lock is tried until then.
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    // A file system without flock has nothing to wait for.
    const bool held = error == EWOULDBLOCK || error == EINTR;
    if (!held || std::chrono::steady_clock::now() >= deadline) {
      timedOut_ = held;
      close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(kRetry);
  }
}

IniFileLock::~IniFileLock() {
  // Closing the only descriptor of the open file releases its lock.
  if (fd_ >= 0) close(fd_);
}

}  // namespace corvane
