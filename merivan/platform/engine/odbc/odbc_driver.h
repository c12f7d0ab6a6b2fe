#pragma once
// The stock drivers whose ways merivan knows, and the keys each needs so
// that a data source defined plainly is read whole, exactly and streaming.
#include <string>
#include <string_view>

#include "merivan/platform/engine/odbc/odbc_profile.h"

namespace merivan::engine::odbc {

enum class DriverKind { kOther, kSqlite, kPostgres, kMariaDb, kMdbTools };

// The kind of the driver library `library` names (its file name).
DriverKind DriverKindOf(std::string_view library);

// "KEY=VALUE;" for each key the driver needs that `profile` does not set
// itself: the user's key stands.
std::string TuningKeys(DriverKind kind, const DataSourceProfile& profile);

// Whether the driver keeps text within its columns' declared widths.
inline bool WidthsHold(DriverKind kind) { return kind != DriverKind::kSqlite; }

}  // namespace merivan::engine::odbc
