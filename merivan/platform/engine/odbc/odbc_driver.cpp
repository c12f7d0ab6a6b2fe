#include "merivan/platform/engine/odbc/odbc_driver.h"

#include <utility>
#include <vector>

namespace merivan::engine::odbc {

namespace {

using Keys = std::vector<std::pair<const char*, const char*>>;

const Keys& KeysOf(DriverKind kind) {
  // SQLite: rows one at a time instead of the whole result first, and a
  // busy wait short enough that a locked file fails within the login bound.
  static const Keys sqlite = {{"StepAPI", "1"}, {"Timeout", "5000"}};
  // psqlODBC: a cursor fetched in blocks instead of the whole result first,
  // booleans as booleans, and types it cannot size (varchar without a
  // length, arrays, jsonb, citext) as long text instead of 255 characters.
  static const Keys postgres = {{"UseDeclareFetch", "1"},     {"Fetch", "2000"},
                                {"BoolsAsChar", "0"},         {"MaxVarcharSize", "8190"}, {"MaxLongVarcharSize", "1048576"},
                                {"UnknownsAsLongVarchar", "1"}, {"TextAsLongVarchar", "1"}};
  static const Keys none;
  switch (kind) {
    case DriverKind::kSqlite: return sqlite;
    case DriverKind::kPostgres: return postgres;
    default: return none;
  }
}

}  // namespace

DriverKind DriverKindOf(std::string_view library) {
  const size_t slash = library.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? library : library.substr(slash + 1);
  const auto has = [file](std::string_view part) { return file.find(part) != std::string_view::npos; };
  if (has("sqlite3odbc")) return DriverKind::kSqlite;
  if (has("psqlodbc")) return DriverKind::kPostgres;
  if (has("maodbc")) return DriverKind::kMariaDb;
  if (has("mdbodbc")) return DriverKind::kMdbTools;
  return DriverKind::kOther;
}

std::string TuningKeys(DriverKind kind, const DataSourceProfile& profile) {
  std::string keys;
  for (const auto& [key, value] : KeysOf(kind)) {
    if (!profile.Value(key)) keys += std::string(key) + "=" + value + ";";
  }
  return keys;
}

}  // namespace merivan::engine::odbc
