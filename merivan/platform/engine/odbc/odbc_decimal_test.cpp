/*
 * Checks DecimalTextToBcd by decoding each record back into "[-]digits/places" text, and checks
 * that texts with no BCD form are refused.
 */
#include "merivan/platform/engine/odbc/odbc_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace merivan::engine::odbc {
namespace {

// The record as "[-]digits/places".
std::string Shown(const uint8_t* r) {
  std::string s = (r[1] & 0x80) ? "-" : "";
  // Digit k is in byte 2 + k/2, the high nibble when k is even.
  for (int k = 0; k < r[0]; ++k) s += static_cast<char>('0' + ((k % 2 == 0 ? r[2 + k / 2] >> 4 : r[2 + k / 2]) & 15));
  // The low six bits of byte 1 are the places.
  return s + "/" + std::to_string(r[1] & 0x3F);
}

// Leading place zeros stay as digits ("-0.0001" is 0001, 4 places); trailing ones go only past 32
// places, so the 35-place fraction loses its last three zeros.
TEST(DecimalText, KeepsEveryDigit) {
  const struct {
    const char* text;
    const char* record;
  } cases[] = {
      {"12.50", "1250/2"},
      {"-0.0001", "-0001/4"},
      {"0", "0/0"},
      {".5", "5/1"},
      {"+7", "7/0"},
      {"  42 ", "42/0"},
      {"0012.3", "123/1"},
      {"1.0e+15", "1000000000000000/0"},
      {"1.5E-3", "0015/4"},
      {"0.00005", "00005/5"},
      {"-9223372036854775808", "-9223372036854775808/0"},
      {"18446744073709551615", "18446744073709551615/0"},
      {"0.00000000000000000000000000000001000", "00000000000000000000000000000001/32"},
      {"12345678901234567890123456789012.12345678901234567890123456789012",
       "1234567890123456789012345678901212345678901234567890123456789012/32"},
  };
  for (const auto& c : cases) {
    uint8_t record[kBcdRecordBytes];
    ASSERT_TRUE(DecimalTextToBcd(c.text, record)) << c.text;
    EXPECT_EQ(Shown(record), c.record) << c.text;
  }
}

// Not a number, or more places or digits than a record holds: the caller
// writes the database's own text instead.
TEST(DecimalText, RefusesWhatHasNoBcdForm) {
  // The long fraction ends in a 1, so no zero can be dropped; the last text has 65 integer digits.
  for (const char* text : {"", "-", "abc", "1.2.3", "1e", "12x", "NaN", "Infinity",
                           "0.0000000000000000000000000000000001",
                           "12345678901234567890123456789012345678901234567890123456789012345"}) {
    uint8_t record[kBcdRecordBytes];
    EXPECT_FALSE(DecimalTextToBcd(text, record)) << text;
  }
}

}  // namespace
}  // namespace merivan::engine::odbc
