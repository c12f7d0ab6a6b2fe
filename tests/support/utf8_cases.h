#pragma once
// UTF-8 bytes and the UTF-16 text a strict decoder gives them: one U+FFFD
// for each ill-formed sequence (its longest beginning a character could
// have, or a single byte), no character from an overlong form, a surrogate
// or a code point past U+10FFFF. merivan and corvane decode alike.
#include <string>
#include <vector>

namespace merivan::testing {

struct Utf8Case {
  const char* what;
  std::string bytes;
  std::u16string text;
  bool wellFormed;  // then the text also encodes back to the bytes
};

inline const std::vector<Utf8Case>& Utf8Cases() {
  static const std::vector<Utf8Case> cases = {
      {"ASCII", "Sales", u"Sales", true},
      {"empty", "", u"", true},
      {"Czech letters", "\xC3\x9A\xC4\x8D\x65tnictv\xC3\xAD \xC5\xBEluťou\xC4\x8Dk\xC3\xBD", u"Účetnictví žluťoučký",
       true},
      {"a supplementary character", "Db\xF0\x9F\x98\x80", u"Db\U0001F600", true},
      {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
      {"the edges of two and three bytes", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u0080\u07FF\u0800\uFFFF",
       true},
      {"a Latin-1 byte", "Caf\xE9", u"Caf\uFFFD", false},
      {"Latin-1 bytes between letters", "\xE9t\xE9", u"\uFFFDt\uFFFD", false},
      {"a stray continuation byte", "a\x80z", u"a\uFFFDz", false},
      {"an overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"an overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
      {"a surrogate in three bytes", "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD", false},
      {"the first surrogate alone", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"modified UTF-8 of a supplementary character", "\xED\xA0\xBD\xED\xB8\x80",
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"a cut four-byte sequence", "x\xF0\x9F\x98", u"x\uFFFD", false},
      {"a cut sequence before ASCII", "\xE2\x82z", u"\uFFFDz", false},
      {"bytes never in UTF-8", "\xFE\xFF", u"\uFFFD\uFFFD", false},
  };
  return cases;
}

}  // namespace merivan::testing
