#pragma once
// Servers that a killed test binary left running: each test server keeps
// its folder under the build folder, named with a prefix, with the id of
// the process that owns it in the file "owner".
#include <functional>
#include <string>

namespace merivan::odbctest {

// Stops (with `stop`, given the folder) and removes every folder of `root`
// whose name starts with `prefix` and whose owner is gone.
void RemoveOrphanServers(const std::string& root, const std::string& prefix,
                         const std::function<void(const std::string& folder)>& stop);

// Marks `folder` as this process's.
void ClaimServerFolder(const std::string& folder);

}  // namespace merivan::odbctest
