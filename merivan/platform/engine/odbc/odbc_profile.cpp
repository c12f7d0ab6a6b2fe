/*
 * Reads one data source's section of odbc.ini through unixODBC's installer calls. Read matches the
 * section name ignoring case and copies each key and value into entries_ in the order they are
 * listed. Value, UserName and HasPassword search only that copy, also ignoring case. DriverLibrary
 * may read odbcinst.ini as well. Each value is held to what fits kValueBytes.
 */
#include "merivan/platform/engine/odbc/odbc_profile.h"

#include <odbcinst.h>

#include <strings.h>

namespace merivan::engine::odbc {

namespace {

constexpr char kOdbcIni[] = "odbc.ini";
constexpr char kOdbcInstIni[] = "odbcinst.ini";
constexpr int kListBytes = 16384;
constexpr int kValueBytes = 4096;

// A NUL-separated list as the installer returns it for a null key.
std::vector<std::string> List(const char* section) {
  std::vector<char> buf(kListBytes, '\0');
  // With a null key the installer writes the names, each ended by a NUL, and returns the bytes
  // written; a null section lists the section names instead.
  const int n = SQLGetPrivateProfileString(section, nullptr, "", buf.data(), kListBytes, kOdbcIni);
  std::vector<std::string> items;
  // Stops at the byte count or at an empty name, whichever comes first. For "A\0B\0\0" the loop
  // takes "A" at 0 and "B" at 2, then stops at 4.
  for (int i = 0; i < n && buf[static_cast<size_t>(i)] != '\0';) {
    const std::string item(&buf[static_cast<size_t>(i)]);
    items.push_back(item);
    // Skips the name and its NUL.
    i += static_cast<int>(item.size()) + 1;
  }
  return items;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

std::optional<DataSourceProfile> DataSourceProfile::Read(const std::string& dataSource) {
  std::string section;
  // The first section matching without regard to case wins, so "Sales" is found as "sales" in the
  // file.
  for (const std::string& s : List(nullptr)) {
    if (SameIgnoringCase(s, dataSource)) {
      section = s;
      break;
    }
  }
  // An empty name cannot be found, since List drops empty names.
  if (section.empty()) return std::nullopt;
  DataSourceProfile profile;
  for (const std::string& key : List(section.c_str())) {
    std::vector<char> value(kValueBytes, '\0');
    SQLGetPrivateProfileString(section.c_str(), key.c_str(), "", value.data(), kValueBytes, kOdbcIni);
    // The buffer starts zeroed, so a key with no value gets an empty string; the copy stops at the
    // first NUL.
    profile.entries_.emplace_back(key, value.data());
  }
  return profile;
}

std::optional<std::string> DataSourceProfile::Value(const std::string& key) const {
  for (const auto& [k, v] : entries_) {
    // If keys differ only in case, the first one listed is returned.
    if (SameIgnoringCase(k, key)) return v;
  }
  return std::nullopt;
}

std::optional<std::string> DataSourceProfile::UserName() const {
  // Checked in this order, so UID wins over User; an empty value is passed over, and the next key
  // is tried.
  for (const char* key : {"UID", "User", "UserName", "Username", "USER NAME"}) {
    if (auto v = Value(key); v && !v->empty()) return v;
  }
  return std::nullopt;
}

bool DataSourceProfile::HasPassword() const {
  for (const char* key : {"PWD", "Password"}) {
    if (auto v = Value(key); v && !v->empty()) return true;
  }
  return false;
}

std::string DataSourceProfile::DriverLibrary() const {
  const auto driver = Value("Driver");
  if (!driver || driver->empty()) return std::string();
  // A slash means the value is already a library path; otherwise it names a driver section of
  // odbcinst.ini, and a missing section or key gives an empty string.
  if (driver->find('/') != std::string::npos) return *driver;
  std::vector<char> value(kValueBytes, '\0');
  SQLGetPrivateProfileString(driver->c_str(), "Driver", "", value.data(), kValueBytes, kOdbcInstIni);
  return value.data();
}

}  // namespace merivan::engine::odbc
