/*
 * Turns one value that a driver wrote into a fixed row buffer into the binary form of its field's
 * data area. StoreValue branches on plan.fetch: numbers are copied or narrowed, text is re-encoded
 * from UTF-16, and decimals, dates, times and some integers arrive as text and are parsed.
 * Received, TextUnits and IsCut interpret the length indicator, which may be SQL_NO_TOTAL or fall
 * short of the text. Text that fits no form of the field stays in the buffer as kOwnText.
 */
#include "merivan/platform/engine/odbc/odbc_values.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "merivan/platform/engine/common/value_parsing.h"
#include "merivan/platform/engine/data_area.h"
#include "merivan/platform/engine/odbc/odbc_decimal.h"

namespace merivan::engine::odbc {

namespace {

// 24 × 60 × 60 × 1000. It is 64-bit so that a day number times it cannot overflow.
constexpr int64_t kMsPerDay = 86400000;

template <typename T>
T Read(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes the driver put in a buffer of `capacity` (less `terminator` for the
// NUL it adds): all of it when the value was cut or its length unknown.
size_t Received(SQLLEN indicator, size_t capacity, size_t terminator) {
  // Example: capacity 11 with a one-byte terminator leaves 10 usable bytes. An indicator of 25
  // (cut) gives 10, and an indicator of 4 gives 4.
  const size_t usable = capacity - terminator;
  if (indicator == SQL_NO_TOTAL || indicator < 0) return usable;
  return std::min(static_cast<size_t>(indicator), usable);
}

// UTF-16 units of a terminated text whose indicator may fall short: the
// first terminator at or after the indicated length ends it.
size_t TextUnits(const char16_t* text, SQLLEN indicator, size_t capacityUnits) {
  const size_t usable = capacityUnits - 1;
  // The indicator counts bytes, so it is halved into units, and an unknown length starts the scan
  // at 0. Example: with 5 usable units, an indicator of 4 bytes and the text "abcd", the scan
  // starts at 2 and runs on to 4.
  size_t n = indicator == SQL_NO_TOTAL || indicator < 0 ? 0 : std::min(static_cast<size_t>(indicator) / 2, usable);
  while (n < usable && text[n] != 0) ++n;
  return n;
}

bool IsCut(SQLLEN indicator, size_t usable) {
  return indicator == SQL_NO_TOTAL || (indicator >= 0 && static_cast<size_t>(indicator) > usable);
}

// Reads `count` digits at `text[i]` into `value`.
bool Digits(std::string_view text, size_t& i, size_t count, int& value) {
  value = 0;
  for (size_t k = 0; k < count; ++k, ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// "yyyy-mm-dd" at the start of `text`, years 1 to 9999; `i` after it.
std::optional<int32_t> DatePart(std::string_view text, size_t& i) {
  int year, month, day;
  // Four digits cap the year at 9999. The month and day are passed to DayNumberOf without being
  // checked here.
  if (!Digits(text, i, 4, year) || i >= text.size() || text[i++] != '-' || !Digits(text, i, 2, month) ||
      i >= text.size() || text[i++] != '-' || !Digits(text, i, 2, day) || year < 1)
    return std::nullopt;
  return DayNumberOf(year, month, day);
}

// "h:mm:ss[.fff...]" at `text[i]`, a time of day; `i` after it.
std::optional<int32_t> TimePart(std::string_view text, size_t& i) {
  int hour = 0, minute, second;
  const size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 2) hour = hour * 10 + (text[i++] - '0');
  if (i == start || i >= text.size() || text[i++] != ':' || !Digits(text, i, 2, minute) || i >= text.size() ||
      text[i++] != ':' || !Digits(text, i, 2, second) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  int ms = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int place = 100;
    const size_t first = i;
    // Digits weigh 100, 10, 1 and then 0, so the fraction is cut to milliseconds rather than
    // rounded: ".1239" adds 123.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, place /= 10) ms += (text[i] - '0') * place;
    if (i == first) return std::nullopt;
  }
  // Example: "7:05:09.5" gives (425 × 60 + 9) × 1000 + 500 = 25509500.
  return ((hour * 60 + minute) * 60 + second) * 1000 + ms;
}

}  // namespace

std::optional<int32_t> TimeOfDayText(std::string_view text) {
  size_t i = 0;
  const auto ms = TimePart(text, i);
  if (!ms || i != text.size()) return std::nullopt;
  return ms;
}

std::optional<int32_t> DateText(std::string_view text) {
  size_t i = 0;
  const auto day = DatePart(text, i);
  if (!day || i != text.size()) return std::nullopt;
  return day;
}

std::optional<double> TimestampText(std::string_view text) {
  size_t i = 0;
  const auto day = DatePart(text, i);
  if (!day) return std::nullopt;
  // A date alone is its midnight: the day number × 86400000.
  if (i == text.size()) return static_cast<double>(*day * kMsPerDay);
  if (text[i++] != ' ') return std::nullopt;
  const auto ms = TimePart(text, i);
  if (!ms) return std::nullopt;
  // A zone offset: the time stays as the database wrote it.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // Only digits and colons after the sign are skipped; anything else left over fails the check
    // below.
    ++i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ':')) ++i;
  }
  if (i != text.size()) return std::nullopt;
  return static_cast<double>(*day * kMsPerDay + *ms);
}

std::string_view OwnTextOf(const ColumnPlan& plan, const uint8_t* value) {
  const auto* text = reinterpret_cast<const char*>(value);
  // The bound keeps the scan inside the buffer, short of the byte left for the driver's
  // terminator.
  return std::string_view(text, strnlen(text, plan.bufferBytes - 1));
}

Stored StoreValue(const ColumnPlan& plan, const uint8_t* value, SQLLEN indicator, const platform::Utf16Encoder& ansi,
                  uint8_t* area, size_t* lost) {
  // SQL NULL is checked before the fetch kind, so no branch ever sees that indicator.
  if (indicator == SQL_NULL_DATA) return Stored::kNull;
  switch (plan.fetch) {
    case Fetch::kText: {
      const auto* wide = reinterpret_cast<const char16_t*>(value);
      const size_t capacity = plan.bufferBytes / sizeof(SQLWCHAR);
      const size_t units = TextUnits(wide, indicator, capacity);
      // A value counts as cut only when the text fills every usable unit and the indicator says
      // there is more. A short indicator ended earlier by a terminator is kept.
      if (units == capacity - 1 && IsCut(indicator, plan.bufferBytes - sizeof(SQLWCHAR))) return Stored::kCut;
      // At most plan.field.size bytes are written, then a zero is written after them.
      const size_t n = ansi.Encode(std::u16string_view(wide, units), area, static_cast<size_t>(plan.field.size), lost);
      area[n] = 0;
      return Stored::kValue;
    }
    case Fetch::kShort:
      StoreInt16(Read<SQLSMALLINT>(value), area);
      return Stored::kValue;
    case Fetch::kWord:
      // An unsigned value above 32767 wraps into the signed area: 40000 stores as -25536.
      StoreInt16(static_cast<int16_t>(Read<SQLUSMALLINT>(value)), area);
      return Stored::kValue;
    case Fetch::kLong:
      StoreInt32(Read<SQLINTEGER>(value), area);
      return Stored::kValue;
    case Fetch::kWholeText: {
      if (IsCut(indicator, plan.bufferBytes - 1)) return Stored::kCut;
      const std::string_view text = OwnTextOf(plan, value);
      int64_t whole = 0;
      // from_chars accepts no leading "+" or space, and the whole text must be consumed; anything
      // else stays as the database's text.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
      if (error != std::errc() || end != text.data() + text.size()) return Stored::kOwnText;
      if (plan.field.type == ColumnKind::kSmallint) {
        // A value outside the field's width, such as "70000" for a smallint, is kept as text
        // rather than truncated.
        if (whole < INT16_MIN || whole > INT16_MAX) return Stored::kOwnText;
        StoreInt16(static_cast<int16_t>(whole), area);
      } else {
        if (whole < INT32_MIN || whole > INT32_MAX) return Stored::kOwnText;
        StoreInt32(static_cast<int32_t>(whole), area);
      }
      return Stored::kValue;
    }
    case Fetch::kSingle: {
      // The value the database shows (0.1, not 0.100000001490116).
      char text[32];
      // Produces the shortest text that reads back as the same float, then parses it as a double;
      // one byte stays free for the terminator.
      const auto end = std::to_chars(text, text + sizeof text - 1, Read<SQLREAL>(value)).ptr;
      *end = '\0';
      StoreDouble(std::strtod(text, nullptr), area);
      return Stored::kValue;
    }
    case Fetch::kDouble:
      StoreDouble(Read<SQLDOUBLE>(value), area);
      return Stored::kValue;
    case Fetch::kDecimal: {
      if (IsCut(indicator, plan.bufferBytes - 1)) return Stored::kCut;
      // The terminator byte is excluded, and strnlen stops at any earlier NUL.
      const size_t n = Received(indicator, plan.bufferBytes, 1);
      const std::string_view text(reinterpret_cast<const char*>(value), strnlen(reinterpret_cast<const char*>(value), n));
      return DecimalTextToBcd(text, area) ? Stored::kValue : Stored::kOwnText;
    }
    case Fetch::kBit:
      StoreInt16(value[0] != 0 ? 1 : 0, area);
      return Stored::kValue;
    case Fetch::kDate:
    case Fetch::kTime:
    case Fetch::kTimestamp: {
      if (IsCut(indicator, plan.bufferBytes - 1)) return Stored::kCut;
      const std::string_view text = OwnTextOf(plan, value);
      // Dates are stored as an int32 day number, times as int32 milliseconds, and timestamps as
      // double milliseconds.
      if (plan.fetch == Fetch::kDate) {
        const auto day = DateText(text);
        if (!day) return Stored::kOwnText;
        StoreInt32(*day, area);
      } else if (plan.fetch == Fetch::kTime) {
        const auto ms = TimeOfDayText(text);
        if (!ms) return Stored::kOwnText;
        StoreInt32(*ms, area);
      } else {
        const auto ms = TimestampText(text);
        if (!ms) return Stored::kOwnText;
        StoreDouble(*ms, area);
      }
      return Stored::kValue;
    }
    case Fetch::kBinary: {
      const auto size = static_cast<size_t>(plan.field.size);
      // Binary buffers have no terminator, so the field size itself is the usable length.
      if (IsCut(indicator, size)) return Stored::kCut;
      const size_t n = Received(indicator, size, 0);
      if (plan.field.type == ColumnKind::kVarBytes) {
        // Variable bytes get a 2-byte length before the data. Example: size 8 with indicator 3
        // stores length 3, then 3 bytes and 5 zeros.
        StoreInt16(static_cast<int16_t>(n), area);
        area += 2;
      }
      std::memcpy(area, value, n);
      std::memset(area + n, 0, size - n);
      return Stored::kValue;
    }
    case Fetch::kLongText:
    case Fetch::kLongBinary:
      // The long kinds store nothing here and end at kNull below, leaving the area untouched.
      break;
  }
  return Stored::kNull;
}

}  // namespace merivan::engine::odbc
