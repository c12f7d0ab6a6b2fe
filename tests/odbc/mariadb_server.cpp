/*
 * Runs a throwaway MariaDB server for tests. The constructor clears servers left by dead
 * processes, makes and claims a my-XXXXXX folder, and hands that folder to mysql when running as
 * root. It then installs a data folder, launches mariadbd in the background and polls until a
 * client query succeeds. Each command is a shell line built with Quoted. Only a running_ server is
 * stopped, and the destructor stops it before deleting the folder that holds its socket, pid file
 * and logs.
 */
#include "tests/odbc/mariadb_server.h"

#include "tests/odbc/orphan_servers.h"

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace merivan::odbctest {

namespace {

constexpr char kUser[] = "mysql";

// Wraps s in single quotes for the shell, turning each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Client(const std::string& socket) {
  return "mariadb --no-defaults --default-character-set=utf8mb4 -S " + Quoted(socket) + " -u root";
}

// Stops the server of `dir` by the process id in its pid file.
void StopServerIn(const std::string& dir) {
  std::ifstream pidFile(dir + "/mariadbd.pid");
  pid_t pid = 0;
  // A missing or unreadable pid file, or a non-positive id, means there is no server to stop.
  if (!(pidFile >> pid) || pid <= 0) return;
  if (kill(pid, SIGTERM) != 0) return;
  // Polls with signal 0 every 100 ms, at most 600 times (about 60 s), until the process is gone.
  for (int i = 0; i < 600 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

MariaDbServer::MariaDbServer() {
  const std::string root = std::string(MERIVAN_BINARY_DIR) + "/odbc-tests";
  std::filesystem::create_directories(root);
  RemoveOrphanServers(root, "my-", StopServerIn);
  std::string tmpl = root + "/my-XXXXXX";
  if (!mkdtemp(tmpl.data())) return;
  dir_ = tmpl;
  ClaimServerFolder(dir_);
  socket_ = dir_ + "/socket";
  // As root the server runs as mysql, so that user must own the folder to create its data, socket
  // and logs there.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam(kUser);
    if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
  }
  const std::string data = dir_ + "/data";
  const auto init = testing::RunShell(AsServerUser("mariadb-install-db --no-defaults --datadir=" + Quoted(data) +
                                                   " --auth-root-authentication-method=normal --skip-test-db") +
                                      " > " + Quoted(dir_ + "/install.log") + " 2>&1");
  // On any failure up to here running_ stays false.
  if (init.status != 0) return;
  testing::RunShell(AsServerUser("/usr/sbin/mariadbd --no-defaults --datadir=" + Quoted(data) + " --socket=" +
                                 Quoted(socket_) + " --skip-networking --pid-file=" + Quoted(dir_ + "/mariadbd.pid") +
                                 " --log-error=" + Quoted(dir_ + "/server.log")) +
                    " > /dev/null 2>&1 &");
  // The & makes the shell return at once, so readiness is judged by a successful SELECT 1 over the
  // socket, tried every 100 ms for about 60 s.
  for (int i = 0; i < 600 && !running_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    running_ = testing::RunShell(Client(socket_) + " -e 'SELECT 1' > /dev/null 2>&1").status == 0;
  }
}

MariaDbServer::~MariaDbServer() {
  Stop();
  // dir_ is empty when mkdtemp failed, and the error_code keeps removal failures from throwing.
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

void MariaDbServer::Stop() {
  if (!running_) return;
  StopServerIn(dir_);
  running_ = false;
}

std::string MariaDbServer::Log() const {
  return testing::ReadFile(dir_ + "/install.log") + testing::ReadFile(dir_ + "/server.log");
}

bool MariaDbServer::Sql(const std::string& database, const std::string& sql, std::string* output) const {
  const std::string file = dir_ + "/statements.sql";
  std::ofstream(file) << sql;
  // Feeding the statements from a file on stdin means the SQL needs no shell quoting. Merging
  // stderr puts errors into output, and an empty database name passes no database.
  const auto r = testing::RunShell(Client(socket_) + " --batch --skip-column-names " +
                                   (database.empty() ? "" : Quoted(database)) + " < " + Quoted(file) + " 2>&1");
  if (output) *output = r.output;
  return r.status == 0;
}

std::string MariaDbServer::AsServerUser(const std::string& command) const {
  return geteuid() == 0 ? "runuser -u " + std::string(kUser) + " -- " + command : command;
}

}  // namespace merivan::odbctest
