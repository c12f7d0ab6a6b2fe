/*
 * Parses a number's text into the 34-byte BCD record: byte 0 holds the digit count, byte 1 the
 * sign bit and the places, and the rest the digits two a byte. The mantissa digits and the point
 * are read first, an exponent then moves the point, and the digits are split around it.
 */
#include "merivan/platform/engine/odbc/odbc_decimal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace merivan::engine::odbc {

namespace {

// 32 bytes after the two header bytes hold 64 nibbles.
constexpr size_t kMaxDigits = 64;
constexpr size_t kMaxPlaces = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool DecimalTextToBcd(std::string_view text, uint8_t* record) {
  text = Trim(text);
  size_t i = 0;
  bool negative = false;
  // A '-' sets the sign even on zero: "-0" is digit 0 with the sign bit.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string digits;  // every digit of the mantissa
  long point = -1;     // digits before the point
  // The point is counted in digits: "12.50" gives digits 1250 and point 2.
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (point >= 0) return false;
      point = static_cast<long>(digits.size());
    } else {
      digits.push_back(text[i]);
    }
  }
  if (digits.empty()) return false;
  if (point < 0) point = static_cast<long>(digits.size());
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return false;
    long exponent = 0;
    // The cap keeps exponent * 10 from overflowing.
    for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
    point += negativeExponent ? -exponent : exponent;
  }
  if (i != text.size()) return false;

  // Integer and fraction digits around the point.
  std::string integer, fraction;
  // "1.5E-3": digits 15, point 1 moved to -2, so the fraction is 0015 and the record holds 4
  // digits, 4 places.
  if (point <= 0) {
    fraction = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    integer = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    integer = digits.substr(0, static_cast<size_t>(point));
    fraction = digits.substr(static_cast<size_t>(point));
  }
  // Leading integer zeros go ("0012.3" keeps 123); those of the fraction stay, being places.
  const size_t lead = integer.find_first_not_of('0');
  integer.erase(0, lead == std::string::npos ? integer.size() : lead);
  // Trailing zeros of the places go only when the record could not hold them.
  if (fraction.size() > kMaxPlaces || integer.size() + fraction.size() > kMaxDigits) {
    const size_t last = fraction.find_last_not_of('0');
    fraction.resize(last == std::string::npos ? 0 : last + 1);
  }
  if (fraction.size() > kMaxPlaces || integer.size() + fraction.size() > kMaxDigits) return false;
  std::string all = integer + fraction;
  if (all.empty()) all = "0";

  // Cleared first, since each nibble is OR-ed in.
  std::memset(record, 0, kBcdRecordBytes);
  record[0] = static_cast<uint8_t>(all.size());
  // At most 32 places, so they sit below the sign bit.
  record[1] = static_cast<uint8_t>((negative ? 0x80 : 0) | fraction.size());
  for (size_t k = 0; k < all.size(); ++k) {
    const auto nibble = static_cast<uint8_t>(all[k] - '0');
    // Even digits take the high nibble: 1250 packs as 0x12, 0x50.
    record[2 + k / 2] |= k % 2 == 0 ? static_cast<uint8_t>(nibble << 4) : nibble;
  }
  return true;
}

}  // namespace merivan::engine::odbc
