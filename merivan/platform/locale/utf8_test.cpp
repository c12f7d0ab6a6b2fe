#include "merivan/platform/locale/utf8.h"

#include <gtest/gtest.h>

#include "merivan/platform/locale/codepage.h"
#include "merivan/platform/locale/wide_text.h"
#include "tests/support/utf8_cases.h"

namespace merivan::platform {
namespace {

// The rule and the cases of corvane's decoder.
TEST(DecodeUtf8, BytesDecodeWithOneReplacementCharacterForEachIllFormedSequence) {
  for (const testing::Utf8Case& c : testing::Utf8Cases()) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text) << c.what;
    EXPECT_EQ(IsValidUtf8(c.bytes), c.wellFormed) << c.what;
    if (c.wellFormed) {
      EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes) << c.what;
    }
  }
}

TEST(DecodeUtf8, AConversionSkipsOnlyTheSequenceItCannotTake) {
  // Each ill-formed sequence or character the code page lacks is one '?';
  // the characters after it stay, whatever its lead byte promised.
  EXPECT_EQ(Utf8ToCodePage("a\xF0" "bcd", 1250), "a?bcd");
  EXPECT_EQ(Utf8ToCodePage("\xE0\x80\xAF" "x", 1250), "???x");
  EXPECT_EQ(Utf8ToCodePage("\xE2\x82z\xC5\x99", 1250), "?z\xF8");
  EXPECT_EQ(Utf8ToCodePage("\xE6\x97\xA5" "a", 1250), "?a");
}

}  // namespace
}  // namespace merivan::platform
