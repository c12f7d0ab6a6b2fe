#pragma once
// The one UTF-8 decoder of the program. It is strict: overlong forms,
// surrogates and code points past U+10FFFF are ill-formed, so that no bytes
// decode to a character another form also gives ("C0 AF" is never '/').
#include <cstddef>
#include <string_view>

namespace merivan::platform {

struct Utf8Character {
  char32_t code;  // U+FFFD when ill-formed
  // Bytes taken: the whole character, or for an ill-formed sequence its
  // longest beginning that a character could have (at least 1), so that
  // each such sequence is replaced once.
  size_t length;
  bool valid;
};

// The character at the start of `bytes`, which must not be empty.
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace merivan::platform
