#pragma once
// unixODBC's installer rewrites the whole ini file for every key it writes,
// and takes no lock: two processes writing data sources at once lose each
// other's. Every corvane holds an advisory lock on the file while it writes.
#include <string>

namespace corvane {

// The file of the user's data sources, found as unixODBC finds it: ODBCINI,
// else .odbc.ini in the home folder of the user the process runs as. Empty
// when there is none to name.
std::string userDataSourceFile();

// An exclusive flock(2) lock on the file at `path`, held for the object's
// life; the file is made (empty) when missing, as the installer would make
// it. flock(1) takes the same lock, so a program run under it joins in.
class IniFileLock {
 public:
  explicit IniFileLock(const std::string& path);
  ~IniFileLock();
  IniFileLock(const IniFileLock&) = delete;
  IniFileLock& operator=(const IniFileLock&) = delete;

  // True when another holder kept the file locked for longer than a request
  // may wait (kWait). A file that cannot be opened is not locked, and not
  // waited for: whatever writes it could not open it either.
  bool timedOut() const { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace corvane
