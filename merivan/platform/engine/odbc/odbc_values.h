#pragma once
// One fetched ODBC value into the data area of its field.
#include <sql.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "merivan/platform/engine/odbc/odbc_columns.h"
#include "merivan/platform/locale/wide_text.h"

namespace merivan::engine::odbc {

enum class Stored {
  kNull,
  kValue,    // the area holds the value
  kOwnText,  // no form in the field's kind: OwnTextOf gives the database's text
  kCut,      // the driver cut the value short of its buffer
};

// `value` holds what the driver wrote for one row of a fixed-buffer column
// (plan.bufferBytes) and `indicator` its length indicator. Text is encoded
// with `ansi`, adding to `lost` (when given) the count of its characters the
// code page lacks. A driver's length indicator that falls short of the text
// it ended with its terminator (MariaDB's, for some letters) yields to the
// terminator.
Stored StoreValue(const ColumnPlan& plan, const uint8_t* value, SQLLEN indicator, const platform::Utf16Encoder& ansi,
                  uint8_t* area, size_t* lost = nullptr);

// The text of a value StoreValue found to have no form: the bytes the
// driver wrote, up to their terminator.
std::string_view OwnTextOf(const ColumnPlan& plan, const uint8_t* value);

// Milliseconds of "h:mm:ss[.fff]" when it is a time of day (0:00:00 to
// 23:59:59.999); nullopt for any other text.
std::optional<int32_t> TimeOfDayText(std::string_view text);
// The day number of "yyyy-mm-dd" in years 1 to 9999, and of the day with
// its time for "yyyy-mm-dd hh:mm:ss[.fff]" (a zone offset after it is
// left as the database wrote the time); nullopt for any other text.
std::optional<int32_t> DateText(std::string_view text);
std::optional<double> TimestampText(std::string_view text);

}  // namespace merivan::engine::odbc
