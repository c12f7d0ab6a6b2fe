/*
 * Finds server folders under root whose owner file names a process that no longer exists, then
 * stops each one's server through the callback and deletes the folder.
 */
#include "tests/odbc/orphan_servers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace merivan::odbctest {

void RemoveOrphanServers(const std::string& root, const std::string& prefix,
                         const std::function<void(const std::string& folder)>& stop) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(root, ignored)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    std::ifstream ownerFile(entry.path() / "owner");
    pid_t owner = 0;
    // Only ESRCH counts as gone; a live owner, or a failure such as EPERM for another user's
    // process, keeps the folder.
    if (!(ownerFile >> owner) || owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
    stop(entry.path().string());
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void ClaimServerFolder(const std::string& folder) { std::ofstream(folder + "/owner") << getpid() << "\n"; }

}  // namespace merivan::odbctest
