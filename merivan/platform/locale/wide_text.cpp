/*
 * Converts text between UTF-16, UTF-8 and a Windows code page. Utf16ToUtf8 and Utf8ToUtf16 work
 * one character at a time and put U+FFFD for any lone surrogate or ill-formed sequence.
 * Utf16Encoder turns UTF-16 into code-page bytes. For a single-byte code page it builds a lookup
 * table once, from the code page's own decoding. For a double-byte code page it goes through UTF-8
 * and iconv, then cuts the result back to whole characters.
 */
#include "merivan/platform/locale/wide_text.h"

#include <algorithm>
#include <vector>

#include "merivan/platform/locale/codepage.h"
#include "merivan/platform/locale/dbcs.h"
#include "merivan/platform/locale/utf8.h"

namespace merivan::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The character at text[i] and how many units it takes.
char32_t CharAt(std::u16string_view text, size_t i, size_t& units) {
  const char16_t u = text[i];
  units = 1;
  if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    units = 2;
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  // A surrogate without its partner has no character of its own and becomes U+FFFD.
  return IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t units = 1;
  // CharAt sets `units` before `i` moves, so a pair moves `i` by 2.
  for (size_t i = 0; i < text.size(); i += units) AppendUtf8(CharAt(text, i, units), out);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Character c = DecodeUtf8(utf8.substr(i));
    // DecodeUtf8 takes at least one byte, so the loop always ends; an ill-formed sequence gives
    // one U+FFFD.
    i += c.length;
    if (c.code >= 0x10000) {
      // Example: U+1F600 leaves 0xF600 after subtracting 0x10000, giving D800 + 0x3D = D83D and
      // DC00 + 0x200 = DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c.code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c.code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c.code));
    }
  }
  return out;
}

Utf16Encoder::Utf16Encoder(int codePage) : codePage_(codePage) {
  if (IsDoubleByteCodePage(codePage)) return;
  table_ = std::make_unique<std::array<uint8_t, 65536>>();
  table_->fill(0);
  // Byte 0 is left out so that 0 in the table can mean "no byte for this character".
  for (int b = 1; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string utf8 = CodePageToUtf8(std::string_view(&byte, 1), codePage);
    if (utf8 == "?" && b != '?') continue;  // unassigned in the code page
    // Only a result of one unit is recorded; the table cannot hold a surrogate pair.
    const std::u16string wide = Utf8ToUtf16(utf8);
    // The first byte that shows a character wins (code pages map a few twice).
    if (wide.size() == 1 && (*table_)[wide[0]] == 0) (*table_)[wide[0]] = static_cast<uint8_t>(b);
  }
}

Utf16Encoder::~Utf16Encoder() = default;

size_t Utf16Encoder::Encode(std::u16string_view text, uint8_t* out, size_t room, size_t* lost) const {
  if (!table_) {
    std::vector<size_t> lostAt;
    const std::string bytes = Utf8ToCodePage(Utf16ToUtf8(text), codePage_, &lostAt);
    // Whole characters only: a lead byte without its trail byte is dropped.
    size_t n = 0;
    const std::bitset<256> lead = LeadBytesOf(codePage_);
    while (n < bytes.size()) {
      // A lead byte as the very last byte has no trail byte and counts as one. Example: with room
      // 3, "a" followed by two double-byte characters stops at n = 3.
      const size_t width = lead[static_cast<uint8_t>(bytes[n])] && n + 1 < bytes.size() ? 2 : 1;
      if (n + width > room) break;
      n += width;
    }
    bytes.copy(reinterpret_cast<char*>(out), n);
    // lostAt is filled in increasing order, so lower_bound counts only the '?' marks inside the n
    // bytes copied.
    if (lost) *lost += static_cast<size_t>(std::lower_bound(lostAt.begin(), lostAt.end(), n) - lostAt.begin());
    return n;
  }
  const auto& table = *table_;
  size_t written = 0;
  size_t missing = 0;
  for (size_t i = 0; i < text.size() && written < room; ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      out[written++] = static_cast<uint8_t>(u);
      continue;
    }
    const uint8_t b = table[u];
    // Neither half of a pair is in the table, so the pair becomes a single '?' and counts as one
    // lost character.
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;  // one '?' for the pair
    missing += b == 0;
    out[written++] = b != 0 ? b : '?';
  }
  if (lost) *lost += missing;
  return written;
}

void Utf16Encoder::Append(std::u16string_view text, std::string& out, size_t* lost) const {
  const size_t at = out.size();
  // The end is trimmed back to the length Encode reports.
  out.resize(at + text.size() * static_cast<size_t>(MaxBytesPerChar()));
  out.resize(at + Encode(text, reinterpret_cast<uint8_t*>(&out[at]), out.size() - at, lost));
}

}  // namespace merivan::platform
