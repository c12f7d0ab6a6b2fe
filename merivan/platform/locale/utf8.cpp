#include "merivan/platform/locale/utf8.h"

namespace merivan::platform {

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1, true};
  // The sequence's length, and the range of its second byte that shuts out
  // overlong forms, surrogates and code points past U+10FFFF.
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  size_t taken = 1;
  for (; taken < length && taken < bytes.size(); ++taken) {
    const auto next = static_cast<unsigned char>(bytes[taken]);
    if (next < (taken == 1 ? low : 0x80u) || next > (taken == 1 ? high : 0xBFu)) break;
    code = code << 6 | (next & 0x3F);
  }
  if (length == 0 || taken < length) return {0xFFFD, taken, false};
  return {code, length, true};
}

}  // namespace merivan::platform
