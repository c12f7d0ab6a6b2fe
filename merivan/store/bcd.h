#pragma once
// The BCD record of ftBCD fields (the engine's kBcd data area) and its
// conversion to fixed point.
#include <cstddef>
#include <cstdint>

namespace merivan {

// Converts the record to a signed count of ten-thousandths, rounding ties to
// even. A nibble above 9 counts with its value (10 to 15). False when the
// record has no digits, more digits than it can hold, or a value outside the
// 64-bit range.
bool BcdToFixedPoint(const uint8_t* record, int64_t& result);

// The most bytes BcdExactText writes.
constexpr size_t kBcdExactTextMax = 72;

// Writes the record's value with every digit it holds at `out`: "-" when
// negative, the integer digits without leading zeros ("0" when none),
// `decimalMark` and the places without trailing zeros; no exponent, "0"
// for zero. Returns the end. False (nothing written) as BcdToFixedPoint
// for a record without digits or with more than it can hold, or a nibble
// above 9.
bool BcdExactText(const uint8_t* record, char decimalMark, char*& out);

}  // namespace merivan
