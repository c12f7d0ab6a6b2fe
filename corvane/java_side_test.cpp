/*
 * Tests the UTF-8 and UTF-16 conversions: byte cases from a shared table decode with replacement
 * characters, and unpaired surrogates encode as U+FFFD.
 */
#include "corvane/java_side.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/utf8_cases.h"

namespace corvane {
namespace {

std::u16string decode(const std::string& bytes) {
  // One slot per input byte, plus one.
  std::vector<jchar> units(bytes.size() + 1);
  const std::size_t count = decodeUtf8(bytes.data(), bytes.size(), units.data());
  return std::u16string(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count));
}

std::string encode(const std::u16string& text) {
  std::vector<jchar> units(text.begin(), text.end());
  return encodeUtf8(units.data(), units.size());
}

TEST(Utf8, BytesDecodeWithOneReplacementCharacterForEachIllFormedSequence) {
  for (const merivan::testing::Utf8Case& c : merivan::testing::Utf8Cases()) {
    EXPECT_EQ(decode(c.bytes), c.text) << c.what;
    // Only well-formed bytes round-trip; ill-formed ones come back as replacements.
    if (c.wellFormed) {
      EXPECT_EQ(encode(c.text), c.bytes) << c.what;
    }
  }
}

TEST(Utf8, UnpairedSurrogatesEncodeAsTheReplacementCharacter) {
  const std::u16string high(1, u'\xD83D');
  const std::u16string low(1, u'\xDE00');
  EXPECT_EQ(encode(u"a" + high + u"b"), "a\uFFFDb");
  EXPECT_EQ(encode(low + high), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(encode(u"x" + high), "x\xEF\xBF\xBD");
  // Only a high surrogate followed by a low one forms a pair; reversed they give two replacements.
  EXPECT_EQ(encode(high + low), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace corvane
