/*
 * Turns a database name and a table name into an open table driver. An empty database name, or one
 * containing '/', ':' or '\', is a directory; any other name is an ODBC data source, and a login
 * may be asked for before it is opened. For a directory, LocateTableFile finds the table's file
 * case-insensitively, and the table name's extension picks dBASE, text or Paradox.
 */
#include "merivan/store/table_location.h"

#include <sys/stat.h>

#include <filesystem>

#include "merivan/exceptions.h"
#include "merivan/platform/engine/dbase/dbase_table.h"
#include "merivan/platform/engine/odbc/odbc_table.h"
#include "merivan/platform/engine/paradox/paradox_table.h"
#include "merivan/platform/engine/text/text_table.h"
#include "merivan/platform/files/find_file.h"
#include "merivan/platform/locale/ascii_text.h"
#include "merivan/platform/locale/codepage.h"

namespace merivan {

namespace {

// The extension keeps its dot, such as ".DBF", and is empty when the name has none.
std::string Extension(const std::string& tableName) { return std::filesystem::path(tableName).extension(); }

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TableDriverKind DriverForTableName(const std::string& tableName) {
  const std::string ext = Extension(tableName);
  if (platform::EqualsIgnoringAsciiCase(ext, ".DBF")) return TableDriverKind::kDbase;
  if (platform::EqualsIgnoringAsciiCase(ext, ".TXT")) return TableDriverKind::kText;
  return TableDriverKind::kParadox;
}

bool IsDirectoryName(const std::string& databaseName) {
  // "C:\data" and "./db" count as directories, "Sales" as an alias; empty means the current
  // directory.
  return databaseName.empty() || databaseName.find_first_of("/:\\") != std::string::npos;
}

std::string LocateTableFile(const std::string& databaseName, const std::string& tableName) {
  if (!IsDirectoryName(databaseName)) throw EDBEngineError("A database alias names no table file: " + databaseName);
  // A table name with a directory part is looked up there: an absolute one
  // on its own, a relative one inside the database directory.
  const std::string database = databaseName.empty() ? "." : databaseName;
  const std::filesystem::path table(tableName);
  std::string directory = database;
  // For database "/data" and table "sub/Orders", the directory is "/data/sub" and the file is
  // "Orders", which becomes "Orders.DB".
  if (table.has_parent_path()) {
    const std::string part = table.parent_path();
    directory = table.is_absolute() ? part : database + "/" + part;
  }
  std::string file = table.filename();
  if (!IsDirectory(directory)) throw EDBEngineError("Directory does not exist.\r\nDirectory: " + directory);
  // A table name ending in a separator has no file part.
  if (file.empty()) throw EDBEngineError("Table does not exist.\r\nTable: " + directory + "/");
  if (Extension(file).empty()) file += ".DB";  // no extension: a Paradox table
  const auto found = platform::FindFileIgnoringCase(directory, file);
  // The match may differ in case from the name asked for; a directory with the table's name counts
  // as no table.
  if (!found || IsDirectory(*found)) throw EDBEngineError("Table does not exist.\r\nTable: " + directory + "/" + file);
  return *found;
}

std::unique_ptr<engine::TableDriver> OpenTableDriver(const std::string& databaseName, const std::string& tableName,
                                                     const engine::Passwords& passwords,
                                                     UserQuestions* questions) {
  // An alias is an ODBC data source; its driver knows its tables, so the
  // extension picks none.
  if (!IsDirectoryName(databaseName)) {
    // Both names are taken as ANSI code page text and handed to ODBC in UTF-8.
    const int ansi = platform::AnsiCodePage();
    const std::string dataSource = platform::TextToUtf8(databaseName, ansi);
    std::optional<engine::odbc::Login> login;
    const auto user = engine::odbc::UserToAskFor(dataSource);
    // The login is asked only when the data source names a user to ask for and questions can be
    // asked; otherwise the table is opened with no login, and declining the prompt fails the open.
    if (user && questions && questions->CanAsk()) {
      login = questions->AskLogin(dataSource, *user);
      if (!login) throw EDatabaseError("Cannot connect to database '" + databaseName + "'");
    }
    return engine::odbc::OpenOdbcTable(dataSource, platform::TextToUtf8(tableName, ansi), login);
  }
  const std::string path = LocateTableFile(databaseName, tableName);
  // The driver is picked from the table name, not the found file: a name with no extension opens
  // as Paradox.
  switch (DriverForTableName(tableName)) {
    case TableDriverKind::kDbase: return engine::OpenDbaseTable(path);
    case TableDriverKind::kText: return engine::OpenTextTable(path);
    case TableDriverKind::kParadox: break;
  }
  return engine::OpenParadoxTable(path, passwords);
}

}  // namespace merivan
