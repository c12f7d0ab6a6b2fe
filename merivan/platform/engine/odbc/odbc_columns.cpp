#include "merivan/platform/engine/odbc/odbc_columns.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace merivan::engine::odbc {

namespace {

// Some drivers (MySQL, SQLite) report BOOLEAN with this code outside the standard set.
constexpr SQLSMALLINT kSqlBoolean = 16;
// Digits of the text of a DECIMAL value: sign, point and a leading zero
// beyond the precision, and room for drivers that write an exponent.
constexpr size_t kDecimalTextExtra = 16;
constexpr size_t kMinDecimalText = 48;
// Beyond a BCD record the text itself is written: room for the longest.
constexpr size_t kMaxDecimalText = kMaxOwnText + 2;
// A date or time as the database writes it.
constexpr size_t kDateTimeText = 64;

ColumnPlan Plan(const ColumnDescription& c, SQLUSMALLINT number, ColumnKind type, int size, Fetch fetch,
                SQLSMALLINT cType, size_t bufferBytes) {
  ColumnPlan p;
  p.field = FieldDescriptor{c.name, type, size};
  p.number = number;
  p.fetch = fetch;
  p.cType = cType;
  p.bufferBytes = bufferBytes;
  return p;
}

ColumnPlan TextPlan(const ColumnDescription& c, SQLUSMALLINT number, int maxBytesPerChar, bool widthsHold) {
  const SQLULEN width = c.size * static_cast<SQLULEN>(maxBytesPerChar);
  if (c.size == 0 || width > static_cast<SQLULEN>(kMaxStringSize)) return Plan(c, number, ColumnKind::kMemo, 0, Fetch::kLongText, SQL_C_WCHAR, 0);
  const SQLULEN characters = widthsHold ? c.size : static_cast<SQLULEN>(kMaxStringSize);
  // Twice the characters in UTF-16 units: a character beyond the BMP takes two.
  return Plan(c, number, ColumnKind::kString, static_cast<int>(widthsHold ? width : characters), Fetch::kText,
              SQL_C_WCHAR, (characters * 2 + 1) * sizeof(SQLWCHAR));
}

// Integers and decimals as their digits, written exactly.
ColumnPlan ExactPlan(const ColumnDescription& c, SQLUSMALLINT number, int places) {
  ColumnPlan p = Plan(c, number, ColumnKind::kBcd, places, Fetch::kDecimal, SQL_C_CHAR,
                      std::min(std::max(static_cast<size_t>(c.size) + kDecimalTextExtra, kMinDecimalText), kMaxDecimalText));
  p.field.exact = true;
  p.field.ownText = true;  // numbers beyond a BCD record, and NaN
  return p;
}

ColumnPlan DateTimePlan(const ColumnDescription& c, SQLUSMALLINT number, ColumnKind type, Fetch fetch) {
  ColumnPlan p = Plan(c, number, type, 0, fetch, SQL_C_CHAR, kDateTimeText);
  p.field.ownText = true;  // 'infinity', BC dates, 25:00:00
  return p;
}

// A driver whose widths do not hold (SQLite keeps any bytes in any column and
// calls a blob 255 bytes wide) gives every binary column whole, as a blob.
ColumnPlan BinaryPlan(const ColumnDescription& c, SQLUSMALLINT number, ColumnKind type, bool widthsHold) {
  if (!widthsHold || c.size == 0 || c.size > static_cast<SQLULEN>(kMaxBytesSize))
    return Plan(c, number, ColumnKind::kBlob, 0, Fetch::kLongBinary, SQL_C_BINARY, 0);
  return Plan(c, number, type, static_cast<int>(c.size), Fetch::kBinary, SQL_C_BINARY, c.size);
}

// An integer column of a driver whose widths do not hold: SQLite keeps any
// value in any column (30000000000 or 1.5 in an `integer`, 70000 in a
// `smallint`, text too) and its driver cuts such values to the C type
// without a word. As text, a value that fits is the integer and any other
// is written as the database's own text.
ColumnPlan WholeTextPlan(const ColumnDescription& c, SQLUSMALLINT number, ColumnKind type) {
  ColumnPlan p = Plan(c, number, type, 0, Fetch::kWholeText, SQL_C_CHAR, kMaxDecimalText);
  p.field.ownText = true;
  return p;
}

// A declared type of DECIMAL or NUMERIC (any case, with its size or not).
bool DeclaredDecimal(const std::string& typeName) {
  const auto starts = [&typeName](const char* word) { return strncasecmp(typeName.c_str(), word, strlen(word)) == 0; };
  return starts("decimal") || starts("numeric");
}

}  // namespace

std::optional<ColumnPlan> PlanColumn(const ColumnDescription& c, SQLUSMALLINT number, int maxBytesPerChar,
                                     bool widthsHold) {
  switch (c.sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
      if (!widthsHold && DeclaredDecimal(c.typeName)) return ExactPlan(c, number, kMaxBcdPlaces);
      return TextPlan(c, number, maxBytesPerChar, widthsHold);
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      return Plan(c, number, ColumnKind::kMemo, 0, Fetch::kLongText, SQL_C_WCHAR, 0);
    case SQL_TINYINT:
      if (!widthsHold) return WholeTextPlan(c, number, ColumnKind::kSmallint);
      return Plan(c, number, ColumnKind::kSmallint, 0, Fetch::kShort, SQL_C_SSHORT, sizeof(SQLSMALLINT));
    case SQL_SMALLINT:
      if (!widthsHold) return WholeTextPlan(c, number, ColumnKind::kSmallint);
      if (c.isUnsigned) return Plan(c, number, ColumnKind::kWord, 0, Fetch::kWord, SQL_C_USHORT, sizeof(SQLUSMALLINT));
      return Plan(c, number, ColumnKind::kSmallint, 0, Fetch::kShort, SQL_C_SSHORT, sizeof(SQLSMALLINT));
    case SQL_INTEGER:
      if (!widthsHold) return WholeTextPlan(c, number, ColumnKind::kInteger);
      if (c.isUnsigned) return ExactPlan(c, number, 0);
      return Plan(c, number, ColumnKind::kInteger, 0, Fetch::kLong, SQL_C_SLONG, sizeof(SQLINTEGER));
    case SQL_BIGINT:
      return ExactPlan(c, number, 0);
    case SQL_REAL:
      // 4 bytes: a driver may write only those into a double (mdbtools').
      return Plan(c, number, ColumnKind::kFloat, 0, Fetch::kSingle, SQL_C_FLOAT, sizeof(SQLREAL));
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return Plan(c, number, ColumnKind::kFloat, 0, Fetch::kDouble, SQL_C_DOUBLE, sizeof(SQLDOUBLE));
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return ExactPlan(c, number, std::clamp<int>(c.decimalDigits, 0, kMaxBcdPlaces));
    case SQL_BIT:
    case kSqlBoolean:
      return Plan(c, number, ColumnKind::kBoolean, 0, Fetch::kBit, SQL_C_BIT, 1);
    case SQL_TYPE_DATE:
    case SQL_DATE:
      return DateTimePlan(c, number, ColumnKind::kDate, Fetch::kDate);
    case SQL_TYPE_TIME:
    case SQL_TIME:
      return DateTimePlan(c, number, ColumnKind::kTime, Fetch::kTime);
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      return DateTimePlan(c, number, ColumnKind::kDateTime, Fetch::kTimestamp);
    case SQL_BINARY:
      return BinaryPlan(c, number, ColumnKind::kBytes, widthsHold);
    case SQL_VARBINARY:
      return BinaryPlan(c, number, ColumnKind::kVarBytes, widthsHold);
    case SQL_LONGVARBINARY:
      return Plan(c, number, ColumnKind::kBlob, 0, Fetch::kLongBinary, SQL_C_BINARY, 0);
    default:
      return std::nullopt;
  }
}

}  // namespace merivan::engine::odbc
