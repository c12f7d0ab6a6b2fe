/*
 * Checks PlanColumn against a table of driver descriptions, each planned as column 3 with widths
 * that hold, then against a driver whose widths do not hold. Every planned case must give the
 * column number back, have a zero buffer exactly when the value is read whole, and be exact
 * exactly when it is fetched as decimal text.
 */
#include "merivan/platform/engine/odbc/odbc_columns.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace merivan::engine::odbc {
namespace {

// The string limit is in bytes: at one byte a character 8192 stays a string and 8193 is memo, and
// at two bytes 4096 characters make 8192 while 4097 make 8194. NUMERIC with 33 places is clamped
// to 32, an unsigned INTEGER or any BIGINT is exact with no places, and code 16 is a boolean.
TEST(ColumnPlan, MapsTheTypesOfTheDescription) {
  const struct {
    SQLSMALLINT sqlType;
    SQLULEN size;
    SQLSMALLINT digits;
    bool isUnsigned;
    int maxBytesPerChar;
    ColumnKind type;  // kUnknown: left out
    // A string's bytes, a BCD's places or a fixed binary's bytes; 0 for every other kind.
    int fieldSize;
    // Not read for a kUnknown case.
    Fetch fetch;
  } cases[] = {
      {SQL_VARCHAR, 40, 0, false, 1, ColumnKind::kString, 40, Fetch::kText},
      {SQL_WCHAR, 8192, 0, false, 1, ColumnKind::kString, 8192, Fetch::kText},
      {SQL_WVARCHAR, 8193, 0, false, 1, ColumnKind::kMemo, 0, Fetch::kLongText},
      {SQL_CHAR, 4096, 0, false, 2, ColumnKind::kString, 8192, Fetch::kText},
      {SQL_CHAR, 4097, 0, false, 2, ColumnKind::kMemo, 0, Fetch::kLongText},
      {SQL_VARCHAR, 0, 0, false, 1, ColumnKind::kMemo, 0, Fetch::kLongText},
      {SQL_LONGVARCHAR, 10, 0, false, 1, ColumnKind::kMemo, 0, Fetch::kLongText},
      {SQL_WLONGVARCHAR, 65536, 0, false, 1, ColumnKind::kMemo, 0, Fetch::kLongText},
      {SQL_TINYINT, 3, 0, true, 1, ColumnKind::kSmallint, 0, Fetch::kShort},
      {SQL_SMALLINT, 5, 0, false, 1, ColumnKind::kSmallint, 0, Fetch::kShort},
      {SQL_SMALLINT, 5, 0, true, 1, ColumnKind::kWord, 0, Fetch::kWord},
      {SQL_INTEGER, 10, 0, false, 1, ColumnKind::kInteger, 0, Fetch::kLong},
      {SQL_INTEGER, 10, 0, true, 1, ColumnKind::kBcd, 0, Fetch::kDecimal},
      {SQL_BIGINT, 19, 0, false, 1, ColumnKind::kBcd, 0, Fetch::kDecimal},
      {SQL_REAL, 7, 0, false, 1, ColumnKind::kFloat, 0, Fetch::kSingle},
      {SQL_FLOAT, 15, 0, false, 1, ColumnKind::kFloat, 0, Fetch::kDouble},
      {SQL_DOUBLE, 15, 0, false, 1, ColumnKind::kFloat, 0, Fetch::kDouble},
      {SQL_DECIMAL, 10, 2, false, 1, ColumnKind::kBcd, 2, Fetch::kDecimal},
      {SQL_NUMERIC, 64, 32, false, 1, ColumnKind::kBcd, 32, Fetch::kDecimal},
      {SQL_NUMERIC, 60, 33, false, 1, ColumnKind::kBcd, 32, Fetch::kDecimal},
      {SQL_BIT, 1, 0, false, 1, ColumnKind::kBoolean, 0, Fetch::kBit},
      {16, 1, 0, false, 1, ColumnKind::kBoolean, 0, Fetch::kBit},
      {SQL_TYPE_DATE, 10, 0, false, 1, ColumnKind::kDate, 0, Fetch::kDate},
      {SQL_TYPE_TIME, 8, 0, false, 1, ColumnKind::kTime, 0, Fetch::kTime},
      {SQL_TYPE_TIMESTAMP, 26, 6, false, 1, ColumnKind::kDateTime, 0, Fetch::kTimestamp},
      {SQL_BINARY, 16, 0, false, 1, ColumnKind::kBytes, 16, Fetch::kBinary},
      {SQL_VARBINARY, 100, 0, false, 1, ColumnKind::kVarBytes, 100, Fetch::kBinary},
      {SQL_VARBINARY, 70000, 0, false, 1, ColumnKind::kBlob, 0, Fetch::kLongBinary},
      {SQL_LONGVARBINARY, 100, 0, false, 1, ColumnKind::kBlob, 0, Fetch::kLongBinary},
      {SQL_GUID, 36, 0, false, 1, ColumnKind::kUnknown, 0, Fetch::kText},
      {SQL_INTERVAL_DAY_TO_SECOND, 20, 0, false, 1, ColumnKind::kUnknown, 0, Fetch::kText},
  };
  for (const auto& c : cases) {
    ColumnDescription d;
    d.name = "c";
    d.sqlType = c.sqlType;
    d.size = c.size;
    d.decimalDigits = c.digits;
    d.isUnsigned = c.isUnsigned;
    // widthsHold is left at its default, true.
    const auto plan = PlanColumn(d, 3, c.maxBytesPerChar);
    if (c.type == ColumnKind::kUnknown) {
      EXPECT_FALSE(plan) << c.sqlType;
      continue;
    }
    ASSERT_TRUE(plan) << c.sqlType;
    EXPECT_EQ(plan->field.type, c.type) << c.sqlType << " " << c.size;
    EXPECT_EQ(plan->field.size, c.fieldSize) << c.sqlType << " " << c.size;
    EXPECT_EQ(plan->fetch, c.fetch) << c.sqlType << " " << c.size;
    EXPECT_EQ(plan->number, 3);
    // Each fixed fetch needs a per-row buffer, so a zero size must mean a whole-value fetch.
    EXPECT_EQ(IsWholeValueFetch(plan->fetch), plan->bufferBytes == 0) << c.sqlType;
    EXPECT_EQ(plan->field.exact, c.fetch == Fetch::kDecimal) << c.sqlType;
  }
}

// A driver that stores any text in any column (SQLite) gets the widest
// string width for its short text columns: a longer value is never cut.
TEST(ColumnPlan, WidthsThatDoNotHold) {
  ColumnDescription d;
  d.name = "c";
  d.sqlType = SQL_VARCHAR;
  d.size = 5;
  // The declared 5 is ignored: the field and the UTF-16 buffer get the widest string size, two
  // units a character plus a terminator.
  const auto plan = PlanColumn(d, 1, 2, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->field.type, ColumnKind::kString);
  EXPECT_EQ(plan->field.size, kMaxStringSize);
  EXPECT_EQ(plan->bufferBytes, (kMaxStringSize * 2 + 1) * sizeof(SQLWCHAR));
  // Matched by prefix in any case, the declared decimal turns the same text column into exact
  // digits.
  d.typeName = "Decimal(10,2)";
  const auto decimal = PlanColumn(d, 1, 2, false);
  ASSERT_TRUE(decimal);
  EXPECT_EQ(decimal->fetch, Fetch::kDecimal);
  EXPECT_TRUE(decimal->field.exact);
  // SQLite calls a blob BINARY of 255 bytes and keeps any bytes in a
  // varbinary(n): both are read whole.
  for (const SQLSMALLINT binary : {SQL_BINARY, SQL_VARBINARY}) {
    d.sqlType = binary;
    d.size = 255;
    const auto bytes = PlanColumn(d, 1, 2, false);
    ASSERT_TRUE(bytes);
    // Without holding widths the 255 declared bytes do not count.
    EXPECT_EQ(bytes->field.type, ColumnKind::kBlob) << binary;
    EXPECT_EQ(bytes->fetch, Fetch::kLongBinary) << binary;
  }
}

}  // namespace
}  // namespace merivan::engine::odbc
