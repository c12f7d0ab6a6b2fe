#pragma once
// DECIMAL and NUMERIC values, fetched as their text, to the BCD record of
// BCD columns with the value's own digits and places.
#include <cstdint>
#include <string_view>

namespace merivan::engine::odbc {

constexpr int kBcdRecordBytes = 34;

// Reads "[-+]digits[.digits][E[-+]digits]" (blanks around it allowed) into
// `record`, every digit kept. False when the text is no number, or when the
// value needs more than the record's 32 places or 64 digits (trailing zeros
// of the places not counted): such a value has no BCD form.
bool DecimalTextToBcd(std::string_view text, uint8_t* record);

}  // namespace merivan::engine::odbc
