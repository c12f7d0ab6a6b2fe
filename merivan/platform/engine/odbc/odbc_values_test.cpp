#include "merivan/platform/engine/odbc/odbc_values.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <vector>

namespace merivan::engine::odbc {
namespace {

// A fixed-width binary value is stored padded to its width; one the driver
// says is longer than the buffer was cut by it and is never stored.
TEST(StoreValue, BinaryWithinItsWidthOrCut) {
  ColumnDescription d;
  d.name = "b";
  d.sqlType = SQL_VARBINARY;
  d.size = 4;
  const auto plan = PlanColumn(d, 1, 1);
  ASSERT_TRUE(plan);
  const platform::Utf16Encoder ansi(1250);
  const uint8_t value[4] = {1, 2, 3, 4};
  std::vector<uint8_t> area(2 + 4, 0xAA);
  ASSERT_EQ(StoreValue(*plan, value, 3, ansi, area.data()), Stored::kValue);
  EXPECT_EQ(area, (std::vector<uint8_t>{3, 0, 1, 2, 3, 0}));
  ASSERT_EQ(StoreValue(*plan, value, 4, ansi, area.data()), Stored::kValue);
  EXPECT_EQ(StoreValue(*plan, value, 5, ansi, area.data()), Stored::kCut);
  EXPECT_EQ(StoreValue(*plan, value, SQL_NO_TOTAL, ansi, area.data()), Stored::kCut);
}

}  // namespace
}  // namespace merivan::engine::odbc
