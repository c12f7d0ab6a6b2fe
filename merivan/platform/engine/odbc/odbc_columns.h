#pragma once
// How each column of an ODBC result becomes a field: its column kind and
// size from the driver's description, and the C type it is fetched as.
#include <sql.h>

#include <cstddef>
#include <optional>
#include <string>

#include "merivan/platform/engine/table_driver.h"

namespace merivan::engine::odbc {

// What SQLDescribeCol and SQLColAttribute(SQL_DESC_UNSIGNED) say of a column.
struct ColumnDescription {
  std::string name;  // ANSI bytes
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;  // characters, digits or bytes; 0 when the driver cannot tell
  SQLSMALLINT decimalDigits = 0;
  bool isUnsigned = false;
  std::string typeName;  // as declared (SQL_DESC_TYPE_NAME); empty when not asked
};

enum class Fetch {
  kText,        // SQL_C_WCHAR into a fixed buffer
  kLongText,    // SQL_C_WCHAR read whole with SQLGetData
  kShort,       // SQL_C_SSHORT
  kWord,        // SQL_C_USHORT
  kLong,        // SQL_C_SLONG
  kWholeText,   // SQL_C_CHAR of an integer column whose values need not fit it (SQLite's)
  kSingle,      // SQL_C_FLOAT, as the double its shortest decimal text names
  kDouble,      // SQL_C_DOUBLE
  kDecimal,     // SQL_C_CHAR digits, stored as an exact BCD record
  kBit,         // SQL_C_BIT
  kDate,        // SQL_C_CHAR "yyyy-mm-dd"
  kTime,        // SQL_C_CHAR "hh:mm:ss[.fff]"
  kTimestamp,   // SQL_C_CHAR "yyyy-mm-dd hh:mm:ss[.fff]"
  kBinary,      // SQL_C_BINARY into a fixed buffer
  kLongBinary,  // SQL_C_BINARY read whole with SQLGetData
};

struct ColumnPlan {
  FieldDescriptor field;
  SQLUSMALLINT number = 0;  // 1-based column of the result
  Fetch fetch = Fetch::kText;
  SQLSMALLINT cType = 0;
  size_t bufferBytes = 0;  // per row; 0 for the whole-value fetches
};


// The plan of a column, or nullopt for a type no column kind fits (the
// column is left out). `maxBytesPerChar` is the ANSI code page's.
// `widthsHold`: the driver keeps text within the declared width; when it
// does not (SQLite), every short text column gets the widest string width,
// one declared DECIMAL or NUMERIC that the driver reports as text is an
// exact number, and every binary column is a blob read whole.
std::optional<ColumnPlan> PlanColumn(const ColumnDescription& column, SQLUSMALLINT number, int maxBytesPerChar,
                                     bool widthsHold = true);

inline bool IsWholeValueFetch(Fetch f) { return f == Fetch::kLongText || f == Fetch::kLongBinary; }

}  // namespace merivan::engine::odbc
