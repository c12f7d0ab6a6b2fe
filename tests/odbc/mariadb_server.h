#pragma once
// A real MariaDB server for one test binary: mariadb-install-db into a
// private folder under the build folder, mariadbd on its own Unix socket
// (no TCP), stopped and removed afterwards. As root the server runs as the
// unprivileged user "mysql", which owns the folder. A server that a killed
// test binary left behind is stopped by the next one.
#include <string>

namespace merivan::odbctest {

class MariaDbServer {
 public:
  // Nothing on failure (Running() false, Log() says why).
  MariaDbServer();
  ~MariaDbServer();
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  bool Running() const { return running_; }
  std::string Log() const;
  const std::string& Socket() const { return socket_; }

  // Runs `sql` with the mariadb client as root in `database` (empty: none);
  // false with the output in `output` when it fails. `batch`: the client's
  // tab-separated output of a query, without column names.
  bool Sql(const std::string& database, const std::string& sql, std::string* output = nullptr) const;
  void Stop();

 private:
  std::string AsServerUser(const std::string& command) const;

  std::string dir_;
  std::string socket_;
  bool running_ = false;
};

}  // namespace merivan::odbctest
