/*
 * Tests the BCD conversions on records built by Record: the digit count in byte 0, the sign bit
 * 0x80 and the places in byte 1, then two digits to a byte, high nibble first. The cases cover
 * half-to-even rounding, nibbles above 9, both 64-bit limits, and failures for no digits, too many
 * digits or out-of-range values. They also check the exact text with ',' as the decimal mark.
 */
#include "merivan/store/bcd.h"

#include <gtest/gtest.h>

#include <string>

#include "merivan/platform/engine/data_area.h"

namespace merivan {
namespace {

// A record from its digit count, places, sign and digits.
std::string Record(int digits, int places, bool negative, const std::string& nibbles) {
  // The record has the engine's BCD area size and is zero-filled, so every nibble not given is 0.
  std::string r(engine::kBcdAreaSize, '\0');
  r[0] = static_cast<char>(digits);
  r[1] = static_cast<char>((negative ? 0x80 : 0) | places);
  for (size_t k = 0; k < nibbles.size(); ++k) {
    // 'A' to 'F' give nibbles 10 to 15, which spell the out-of-range digits some files hold.
    const int d = nibbles[k] >= 'A' ? nibbles[k] - 'A' + 10 : nibbles[k] - '0';
    // Even k goes to the high nibble and odd k to the low one: "125" gives bytes 0x12 and 0x50.
    r[2 + k / 2] = static_cast<char>(r[2 + k / 2] | (k % 2 == 0 ? d << 4 : d));
  }
  return r;
}

TEST(BcdToFixedPoint, ConvertsWithHalfToEvenRounding) {
  struct Case {
    int p, s;
    bool neg;
    const char* digits;
    int64_t expected;
  } cases[] = {
      {4, 2, false, "1250", 125000},
      {1, 4, true, "1", -1},
      {1, 5, false, "5", 0},         // 0.00005: tie to even
      {2, 5, false, "15", 2},        // 0.00015 -> 0.0002
      {2, 5, false, "25", 2},        // 0.00025 -> 0.0002
      {3, 6, false, "251", 3},       // above the tie
      {2, 5, true, "15", -2},
      {3, 0, true, "000", 0},        // zero whatever the sign
      {1, 0, false, "7", 70000},
      {1, 40, false, "9", 0},        // far below a unit
      {19, 4, false, "9223372036854775807", INT64_MAX},
      {19, 4, true, "9223372036854775808", INT64_MIN},
      {2, 0, false, "1A", 200000},     // a nibble above 9 carries: 1*10 + 10
      {2, 5, false, "0F", 2},        // 0.00015 spelled with a nibble of 15
      {2, 5, false, "1F", 2},        // 0.00025: tie to even
      {64, 60, false, "1000000000000000000000000000000000000000000000000000000000000000", 10000000},
  };
  // In the last case a 1 followed by 63 zeros, with 60 places, is 1000, that is 10000000
  // ten-thousandths, at the full 64-digit size.
  for (const Case& c : cases) {
    const std::string r = Record(c.p, c.s, c.neg, c.digits);
    // The -99 start shows a call that reports success without writing the result.
    int64_t v = -99;
    ASSERT_TRUE(BcdToFixedPoint(reinterpret_cast<const uint8_t*>(r.data()), v)) << c.digits;
    EXPECT_EQ(v, c.expected) << c.digits;
  }
}

TEST(BcdToFixedPoint, IgnoresBitSixAndDigitsPastTheCount) {
  // With p = 2 only "12" is read, so the trailing 5 is ignored, and one place makes 1.2, that is
  // 12000.
  std::string r = Record(2, 1, false, "125");  // third nibble beyond p
  // Bit 0x40 is neither the sign nor part of the places mask 0x3F, so setting it changes nothing.
  r[1] = static_cast<char>(r[1] | 0x40);
  int64_t v = 0;
  ASSERT_TRUE(BcdToFixedPoint(reinterpret_cast<const uint8_t*>(r.data()), v));
  EXPECT_EQ(v, 12000);
}

TEST(BcdToFixedPoint, FailsOutsideTheRange) {
  const std::string bad[] = {
      Record(0, 0, false, ""),
      Record(16, 0, false, "1000000000000000"),        // 10^15
      Record(19, 4, false, "9223372036854775808"),     // 2^63
      Record(20, 4, true, "92233720368547758080"),
      Record(65, 0, false, "1"),                       // more digits than the record holds
  };
  // 10^15 whole units is 10^19 ten-thousandths, above INT64_MAX. Positive 2^63 is one past the
  // limit that the negative case just meets.
  for (const std::string& r : bad) {
    int64_t v = 0;
    EXPECT_FALSE(BcdToFixedPoint(reinterpret_cast<const uint8_t*>(r.data()), v));
  }
}

TEST(BcdExactText, WritesEveryDigitWithoutExponentOrTrailingZeros) {
  const struct {
    std::string record;
    const char* text;
  } cases[] = {
      {Record(4, 2, false, "1250"), "12,5"},
      {Record(1, 5, false, "5"), "0,00005"},
      {Record(4, 4, true, "0001"), "-0,0001"},
      {Record(3, 0, true, "000"), "0"},  // no negative zero
      {Record(2, 2, true, "00"), "0"},
      {Record(19, 0, true, "9223372036854775808"), "-9223372036854775808"},
      {Record(20, 0, false, "18446744073709551615"), "18446744073709551615"},
      {Record(4, 0, false, "0300"), "300"},
      {Record(64, 32, false, std::string(31, '0') + "1" + std::string(31, '0') + "2"),
       "1,00000000000000000000000000000002"},
  };
  for (const auto& c : cases) {
    // kBcdExactTextMax is the most BcdExactText writes, so this buffer fits every case.
    char text[kBcdExactTextMax];
    char* end = text;
    ASSERT_TRUE(BcdExactText(reinterpret_cast<const uint8_t*>(c.record.data()), ',', end)) << c.text;
    EXPECT_EQ(std::string(text, end), c.text);
  }
  for (const std::string& r : {Record(0, 0, false, ""), Record(65, 0, false, "1"), Record(2, 0, false, "1A")}) {
    char text[kBcdExactTextMax];
    char* end = text;
    EXPECT_FALSE(BcdExactText(reinterpret_cast<const uint8_t*>(r.data()), ',', end));
    // On failure the output pointer must be left where it was.
    EXPECT_EQ(end, text);
  }
}

}  // namespace
}  // namespace merivan
