/*
 * Runs a throwaway PostgreSQL server for tests through pg_ctl. The constructor clears orphaned pg-
 * folders, then creates a claimed folder with a socket subfolder and a password file. It runs
 * initdb with password-only logins and calls Start. Stop and Start can be repeated on the same
 * data folder, each updating running_. The destructor stops the server before deleting the folder.
 */
#include "tests/odbc/pg_server.h"

#include "tests/odbc/orphan_servers.h"

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace merivan::odbctest {

namespace {

// Fixed install location of the PostgreSQL 15 tools.
const std::string kBin = "/usr/lib/postgresql/15/bin/";

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

PgServer::PgServer() {
  const std::string root = std::string(MERIVAN_BINARY_DIR) + "/odbc-tests";
  std::filesystem::create_directories(root);
  // Orphans get a fast pg_ctl shutdown, waiting up to 60 s.
  RemoveOrphanServers(root, "pg-", [this](const std::string& folder) {
    testing::RunShell(AsServerUser(kBin + "pg_ctl -D " + Quoted(folder + "/data") + " -w -t 60 -m fast stop") +
                      " > /dev/null 2>&1");
  });
  std::string tmpl = root + "/pg-XXXXXX";
  if (!mkdtemp(tmpl.data())) return;
  dir_ = tmpl;
  ClaimServerFolder(dir_);
  socketDir_ = dir_ + "/socket";
  std::filesystem::create_directories(socketDir_);
  // initdb reads the superuser password from this file.
  std::ofstream(dir_ + "/pwfile") << kSuperPassword << "\n";
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw) return;
    // The data folder is not listed because initdb creates it later, as postgres.
    for (const auto& p : {dir_, socketDir_, dir_ + "/pwfile"}) {
      if (chown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    }
  }
  // The socket's name carries the port, so any port works; one per process.
  port_ = 40000 + getpid() % 20000;
  const std::string data = dir_ + "/data";
  const auto init = testing::RunShell(AsServerUser(kBin + "initdb -D " + Quoted(data) +
                                                   " -U postgres -E UTF8 --locale=C.UTF-8 --auth=scram-sha-256"
                                                   " --pwfile=" + Quoted(dir_ + "/pwfile")) +
                                      " > " + Quoted(dir_ + "/initdb.log") + " 2>&1");
  // When initdb fails, running_ stays false and initdb.log holds the reason.
  if (init.status != 0) return;
  Start();
}

bool PgServer::Start() {
  // An empty listen_addresses turns TCP off, and -k puts the socket file in socketDir_.
  const std::string options = "-p " + std::to_string(port_) + " -k " + socketDir_ + " -c listen_addresses=";
  const auto start = testing::RunShell(AsServerUser(kBin + "pg_ctl -D " + Quoted(dir_ + "/data") + " -w -t 60 -l " +
                                                    Quoted(dir_ + "/server.log") + " -o " + Quoted(options) +
                                                    " start") +
                                       " > " + Quoted(dir_ + "/pg_ctl.log") + " 2>&1");
  // With -w, pg_ctl waits for startup, so its exit status tells whether the server came up.
  running_ = start.status == 0;
  return running_;
}

PgServer::~PgServer() {
  Stop();
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

void PgServer::Stop(const char* mode) {
  if (!running_) return;
  testing::RunShell(AsServerUser(kBin + "pg_ctl -D " + Quoted(dir_ + "/data") + " -w -t 60 -m " + mode + " stop") +
                    " > /dev/null 2>&1");
  running_ = false;
}

std::string PgServer::Log() const {
  std::string log;
  // The logs are joined in the order the steps ran: initdb, then pg_ctl, then the server.
  for (const char* f : {"/initdb.log", "/pg_ctl.log", "/server.log"}) log += testing::ReadFile(dir_ + f);
  return log;
}

bool PgServer::Sql(const std::string& database, const std::string& sql, std::string* error) const {
  const std::string file = dir_ + "/statements.sql";
  std::ofstream(file) << sql;
  // -X skips the user's psqlrc, and ON_ERROR_STOP makes psql exit non-zero at the first failing
  // statement. A folder given to -h selects the Unix socket in it.
  const auto r = testing::RunShell("PGPASSWORD=" + std::string(kSuperPassword) + " " + kBin +
                                   "psql -X -q -v ON_ERROR_STOP=1 -h " + Quoted(socketDir_) + " -p " +
                                   std::to_string(port_) + " -U postgres -d " + Quoted(database) + " -f " +
                                   Quoted(file) + " 2>&1");
  if (error) *error = r.output;
  return r.status == 0;
}

std::string PgServer::AsServerUser(const std::string& command) const {
  return geteuid() == 0 ? "runuser -u postgres -- " + command : command;
}

}  // namespace merivan::odbctest
