/*
 * RAII owners of the ODBC environment, connection and statement handles, built in that order, each
 * allocated from the handle before it. Allocate throws on failure with the parent handle's
 * diagnostics, so a constructed object always holds a live handle. Handle's destructor frees that
 * handle. Connection also disconnects first, but only after a Connect that succeeded. Connect
 * wipes its wide copy of the connection string whether or not the connection succeeds.
 */
#include "merivan/platform/engine/odbc/odbc_handles.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "merivan/platform/engine/odbc/odbc_error.h"
#include "merivan/platform/locale/wide_text.h"

namespace merivan::engine::odbc {

namespace {

// On failure the diagnostics come from the parent: for an environment that is the null handle,
// read as an environment handle.
SQLHANDLE Allocate(SQLSMALLINT type, SQLHANDLE parent, SQLSMALLINT parentType, const std::string& dataSource) {
  SQLHANDLE handle = SQL_NULL_HANDLE;
  const SQLRETURN rc = SQLAllocHandle(type, parent, &handle);
  if (!SQL_SUCCEEDED(rc)) ThrowCallFailure(parentType, parent, dataSource, "Cannot allocate an ODBC handle");
  return handle;
}

}  // namespace

Handle::~Handle() {
  // A null handle is skipped, so a handle that was never allocated is not freed.
  if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
}

Environment::Environment(const std::string& dataSource)
    : Handle(SQL_HANDLE_ENV, Allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE, SQL_HANDLE_ENV, dataSource)) {
  // ODBC 3 behaviour has to be set on the environment before any connection is allocated from it;
  // a refusal throws, freeing the handle.
  Check(SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), type_,
        handle_, dataSource, "Cannot set the ODBC version");
}

Connection::Connection(const Environment& env, const std::string& dataSource)
    : Handle(SQL_HANDLE_DBC, Allocate(SQL_HANDLE_DBC, env.get(), SQL_HANDLE_ENV, dataSource)),
      dataSource_(dataSource) {}

Connection::~Connection() {
  // Runs before Handle's destructor frees the handle, because a connected handle cannot be freed;
  // a failed Connect leaves connected_ false.
  if (connected_) SQLDisconnect(handle_);
}

void Connection::Connect(std::string_view connectionString) {
  // Reserved to its final size, so no copy of the password is left behind.
  std::u16string wide = platform::Utf8ToUtf16(connectionString);
  // No completed string is asked for: it may repeat the password, and
  // mdbtools' driver leaves it unterminated for unixODBC to read past.
  const SQLRETURN rc = SQLDriverConnectW(handle_, nullptr, reinterpret_cast<SQLWCHAR*>(wide.data()),
                                         static_cast<SQLSMALLINT>(wide.size()), nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT);
  // The wipe comes before the result is checked, so a throw cannot skip it; the volatile stores
  // keep the zeroing from being optimised away.
  for (char16_t& c : wide) reinterpret_cast<volatile char16_t&>(c) = 0;
  if (!SQL_SUCCEEDED(rc)) ThrowCallFailure(type_, handle_, dataSource_, "Cannot connect to the data source");
  // Set only after success, so the destructor never disconnects a connection that failed.
  connected_ = true;
}

Statement::Statement(const Connection& connection, const std::string& dataSource)
    : Handle(SQL_HANDLE_STMT, Allocate(SQL_HANDLE_STMT, connection.get(), SQL_HANDLE_DBC, dataSource)) {}

}  // namespace merivan::engine::odbc
