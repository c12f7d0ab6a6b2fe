#include "merivan/platform/locale/wide_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "merivan/platform/locale/codepage.h"

namespace merivan::platform {
namespace {

TEST(WideText, Utf8RoundTrip) {
  for (const std::string s : {"", "abc", "Příliš žluťoučký kůň", "日本語", "emoji \xF0\x9F\x98\x80 end"}) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
  }
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");  // unpaired surrogate
  EXPECT_EQ(Utf8ToUtf16("a\x80z"), u"a\xFFFDz");
}

TEST(WideText, EncodesSingleByteCodePages) {
  const Utf16Encoder cp1250(1250);
  std::string out;
  cp1250.Append(u"Řádek ěščřžýáíé", out);
  EXPECT_EQ(out, Utf8ToCodePage("Řádek ěščřžýáíé", 1250));
  out.clear();
  // Characters the code page lacks become one '?' each, a surrogate pair too.
  cp1250.Append(u"a\u00E0\u20AC\U0001F600\u65E5b", out);
  EXPECT_EQ(out, "a?\x80??b");
  const Utf16Encoder cp1252(1252);
  out.clear();
  cp1252.Append(u"\u00E0\u0159", out);
  EXPECT_EQ(out, "\xE0?");
  uint8_t room[3];
  EXPECT_EQ(cp1250.Encode(u"abcdef", room, sizeof room), 3u);
  EXPECT_EQ(std::string(room, room + 3), "abc");
}

TEST(WideText, EncodesDoubleByteCodePagesInWholeCharacters) {
  const Utf16Encoder cp932(932);
  EXPECT_EQ(cp932.MaxBytesPerChar(), 2);
  std::string out;
  cp932.Append(u"a\u65E5\u672C", out);
  EXPECT_EQ(out, Utf8ToCodePage("a日本", 932));
  uint8_t room[4];
  // "a" and one character fit; half of the next does not go in.
  EXPECT_EQ(cp932.Encode(u"a\u65E5\u672C", room, sizeof room), 3u);
}

// The characters a code page lacks are counted as they become '?', only
// those written; a '?' of the text itself is none of them.
TEST(WideText, CountsTheCharactersTheCodePageLacks) {
  const Utf16Encoder cp1250(1250), cp932(932);
  const struct {
    const Utf16Encoder& encoder;
    std::u16string text;
    size_t room;
    std::string bytes;
    size_t lost;
  } cases[] = {
      {cp1250, u"Co?", 8, "Co?", 0},
      {cp1250, u"a\u00E0\u20AC\U0001F600\u65E5?b", 8, "a?\x80???b", 3},
      {cp1250, u"\u0416\u0416\u0416", 2, "??", 2},
      {cp932, u"?\u0416\u00E0\u65E5", 8, "", 1},
      {cp932, u"\u00E0?\u00E0", 2, "??", 1},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> room(c.room);
    size_t lost = 1;  // added to
    const size_t n = c.encoder.Encode(c.text, room.data(), room.size(), &lost);
    if (!c.bytes.empty()) {
      EXPECT_EQ(std::string(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(n)), c.bytes);
    }
    EXPECT_EQ(lost, c.lost + 1) << Utf16ToUtf8(c.text);
  }
  std::string out;
  size_t lost = 0;
  cp1250.Append(u"\u0416a\u0416", out, &lost);
  EXPECT_EQ(lost, 2u);
}

}  // namespace
}  // namespace merivan::platform
