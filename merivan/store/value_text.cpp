/*
 * Builds the text of one field value as the export writes it. Types with a known bound are written
 * straight into room reserved from a TextSink and then committed, so a converting sink converts
 * them in place. Blobs are read whole, and byte columns too wide for one reservation are copied
 * from the area in parts. BoundedText serves two record sources with one switch: the driver's
 * current record, and a record copy read through its RecordFormat, so both give the same text. A
 * null writes nothing, except that a field marked ownText may write the database's own text for
 * it.
 */
#include "merivan/store/value_text.h"

#include <algorithm>
#include <cmath>

#include "merivan/exceptions.h"
#include "merivan/format/date_time_text.h"
#include "merivan/format/decimal_digits.h"
#include "merivan/format/number_text.h"
#include "merivan/format/regional_settings.h"
#include "merivan/platform/locale/message_text.h"
#include "merivan/store/bcd.h"

namespace merivan {

namespace {

// Milliseconds in a day; for example, a time of 90,000,000 ms is day 1 at 3,600,000 ms.
constexpr int32_t kMsPerDay = 86400000;
constexpr int32_t kTimeBaseDay = 693594;  // 30 December 1899

// The timestamp's pattern: the empty one, which means "c".
const DatePattern kDateAndTime("");

// Returns the end of the written digits, so calls can chain.
char* IntegerText(int64_t v, char* out) { return format_detail::WriteSignedDecimal(out, v); }

char* BytesText(const uint8_t* p, size_t n, char* out) {
  std::memcpy(out, p, n);
  return out + n;
}

// Day and time of a timestamp in milliseconds; values outside the calendar
// (negative, not a number, beyond day 2^31) give day 0 at midnight.
void SplitTimestamp(double stored, int32_t& day, int32_t& ms) {
  day = 0;
  ms = 0;
  if (!std::isfinite(stored)) return;
  // nearbyint rounds in the current rounding mode, which by default sends ties to even, so 0.5
  // becomes 0 and 1.5 becomes 2.
  const double m = std::nearbyint(stored);
  // The product is formed in double, where it fits, and keeps the day number below 2^31 so that it
  // fits int32_t.
  if (m < 0 || m >= static_cast<double>(kMsPerDay) * 2147483648.0) return;
  const auto whole = static_cast<int64_t>(m);
  day = static_cast<int32_t>(whole / kMsPerDay);
  ms = static_cast<int32_t>(whole % kMsPerDay);
}

// The content in one read of its full size, into the sink's room when it
// fits there.
void BlobText(engine::TableDriver& driver, const ValueTextField& field, TextSink& out) {
  const uint32_t n = driver.BlobSize(field.index);
  // Empty content writes nothing, so an empty blob and a null give the same text.
  if (n == 0) return;
  // Only a transliterated memo goes through ToAnsi; other blobs are written as stored.
  const bool memo = field.type == ftMemo && field.transliterate;
  // Content that fits one reservation is read straight into the sink's room. Anything larger goes
  // through a string and Append, which splits it into parts of kMaxReserve.
  if (n <= TextSink::kMaxReserve) {
    auto* data = reinterpret_cast<uint8_t*>(out.Reserve(n));
    // Throwing before Commit leaves the sink's position where it was, so the partial bytes do not
    // count.
    if (driver.ReadBlob(field.index, 0, n, data) < n) throw EReadError("Stream read error");
    if (memo) driver.ToAnsi(data, n);
    out.Commit(reinterpret_cast<char*>(data) + n);
    return;
  }
  std::string content(n, '\0');
  auto* data = reinterpret_cast<uint8_t*>(content.data());
  if (driver.ReadBlob(field.index, 0, n, data) < n) throw EReadError("Stream read error");
  if (memo) driver.ToAnsi(data, n);
  out.Append(content.data(), n);
}

[[noreturn]] void OutOfRange(const std::string& name) {
  throw EDatabaseError("Value of field '" + platform::ShownText(name) + "' is out of range");
}

}  // namespace

namespace {

size_t TypeTextBound(const ValueTextField& field) {
  switch (field.type) {
    case ftString: return static_cast<size_t>(field.size) + 1;  // its data area: the room it is read into
    // Room for the digits plus one for a minus sign.
    case ftSmallint: case ftWord: case ftInteger: case ftAutoInc: return format_detail::kMaxDecimalDigits + 1;
    // "False" is the longest boolean text.
    case ftBoolean: return 5;
    case ftFloat: case ftCurrency: return kNumberTextMax;
    case ftBCD: return field.exact ? std::max(kNumberTextMax, kBcdExactTextMax) : kNumberTextMax;
    case ftDate: case ftTime: case ftDateTime: return kDateTimeTextMax;
    case ftBytes: case ftVarBytes: {
      const size_t n = engine::DataAreaSize(field.type == ftBytes ? engine::ColumnKind::kBytes : engine::ColumnKind::kVarBytes, field.size);
      // A byte column wider than one reservation gets 0, which sends the sink form to its Append
      // path.
      return n <= TextSink::kMaxReserve ? n : 0;
    }
    default: return 0;  // blobs: as long as their content
  }
}

}  // namespace

size_t ValueTextBound(const ValueTextField& field) {
  const size_t bound = TypeTextBound(field);
  // An own text may be longer than the type's own form, so a bounded field that may carry one gets
  // at least kMaxOwnText; fields without a bound stay at 0.
  return bound != 0 && field.ownText ? std::max(bound, engine::kMaxOwnText) : bound;
}

namespace {

// The current record of the open table.
struct CurrentRecord {
  engine::TableDriver& driver;
  bool ReadField(size_t index, uint8_t* area) const { return driver.ReadField(index, area); }
  size_t ReadText(size_t index, uint8_t* area) const { return driver.ReadText(index, area); }
  std::string_view OwnText(size_t index) const { return driver.OwnText(index); }
};

// A copy of a record.
struct RecordCopy {
  const engine::RecordFormat& format;
  const uint8_t* record;
  bool ReadField(size_t index, uint8_t* area) const { return format.ReadField(record, index, area); }
  size_t ReadText(size_t index, uint8_t* area) const { return format.ReadText(record, index, area); }
  // A copied record has no own text, so a null there always writes nothing.
  std::string_view OwnText(size_t) const { return {}; }
};

template <typename Record>
char* BoundedText(const Record& record, const ValueTextField& field, uint8_t* area, char* out) {
  if (field.type == ftString) {
    // Read straight into the room, converted on the way: no copy between.
    return out + record.ReadText(field.index, reinterpret_cast<uint8_t*>(out));
  }
  // ReadField returns false for a null value.
  if (!record.ReadField(field.index, area)) {
    if (!field.ownText) return out;
    // A value its type has no form for comes as the database wrote it.
    const std::string_view own = record.OwnText(field.index);
    if (own.empty()) return out;
    // The own text is cut to kMaxOwnText, which matches the bound that ValueTextBound gives.
    char* end = BytesText(reinterpret_cast<const uint8_t*>(own.data()), std::min(own.size(), engine::kMaxOwnText), out);
    // An exact number beyond a BCD record keeps every digit, with the regional mark.
    if (field.type == ftBCD && field.exact) std::replace(out, end, '.', RegionalSettings.DecimalMark);
    return end;
  }
  switch (field.type) {
    case ftSmallint: return IntegerText(engine::LoadInt16(area), out);
    case ftWord: return IntegerText(engine::LoadUint16(area), out);
    case ftInteger:
    case ftAutoInc: return IntegerText(engine::LoadInt32(area), out);
    case ftBoolean:
      // Any nonzero word is True.
      if (engine::LoadUint16(area) != 0) return BytesText(reinterpret_cast<const uint8_t*>("True"), 4, out);
      return BytesText(reinterpret_cast<const uint8_t*>("False"), 5, out);
    case ftFloat:
    case ftCurrency: return FloatText(engine::LoadDouble(area), out);
    case ftBCD: {
      if (field.exact) {
        if (!BcdExactText(area, RegionalSettings.DecimalMark, out)) OutOfRange(*field.name);
        return out;
      }
      int64_t v;
      // A value that does not fit the fixed-point form is reported as out of range.
      if (!BcdToFixedPoint(area, v)) OutOfRange(*field.name);
      return FixedPointText(v, out);
    }
    case ftDate: return DateTimeText(RegionalSettings.ShortDatePattern, engine::LoadInt32(area), 0, out);
    case ftTime: {
      // The stored time is read unsigned, so a negative value becomes a large one. Whole days past
      // the first are added to the base day; for example, -1 becomes 49 days and 61,367,295 ms.
      const uint32_t u = engine::LoadUint32(area);
      return DateTimeText(RegionalSettings.LongTimePattern, kTimeBaseDay + static_cast<int32_t>(u / kMsPerDay),
                          static_cast<int32_t>(u % kMsPerDay), out);
    }
    case ftDateTime: {
      int32_t day, ms;
      SplitTimestamp(engine::LoadDouble(area), day, ms);
      return DateTimeText(kDateAndTime, day, ms, out);
    }
    // The whole declared width is written, zero bytes included.
    case ftBytes: return BytesText(area, static_cast<size_t>(field.size), out);
    // The area of size + 2 bytes is written whole, its leading length word included, whatever
    // length it holds; a width of 16 gives 18 bytes.
    case ftVarBytes: return BytesText(area, static_cast<size_t>(field.size) + 2, out);
    default: return out;  // an open table has no other types
  }
}

}  // namespace

char* FieldValueText(engine::TableDriver& driver, const ValueTextField& field, uint8_t* area, char* out) {
  return BoundedText(CurrentRecord{driver}, field, area, out);
}

char* FieldValueText(const engine::RecordFormat& format, const uint8_t* record, const ValueTextField& field,
                     uint8_t* area, char* out) {
  return BoundedText(RecordCopy{format, record}, field, area, out);
}

void FieldValueText(engine::TableDriver& driver, const ValueTextField& field, uint8_t* area, TextSink& out) {
  if (const size_t bound = ValueTextBound(field)) {
    // Reserve and Commit have nothing between them, as TextSink requires, so a failure inside
    // leaves nothing committed.
    char* room = out.Reserve(bound);
    out.Commit(FieldValueText(driver, field, area, room));
    return;
  }
  if (IsBlobType(field.type)) {
    BlobText(driver, field, out);
    return;
  }
  // Bytes too many for one room: the area holds them whole.
  if (!driver.ReadField(field.index, area)) return;
  const size_t n = static_cast<size_t>(field.size) + (field.type == ftVarBytes ? 2 : 0);
  out.Append(reinterpret_cast<const char*>(area), n);
}

void FieldValueText(engine::TableDriver& driver, const ValueTextField& field, uint8_t* area, std::string& out) {
  out.clear();
  // The sink's destructor trims `out` to the written size when this function returns.
  StringSink sink(out);
  FieldValueText(driver, field, area, static_cast<TextSink&>(sink));
}

}  // namespace merivan
