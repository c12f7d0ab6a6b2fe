#pragma once
// Windows code pages on Linux: which ANSI and OEM code page the user's
// locale implies, and byte conversions between code pages through iconv.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merivan::platform {

// The Windows ANSI code page of the language of LC_CTYPE (LC_ALL, else
// LC_CTYPE, else LANG): 1250 for cs, sk, pl, hu, ... ; the double-byte 932,
// 936, 949 and 950 for ja, zh_CN, ko and zh_TW; 1252 for C/POSIX.
int AnsiCodePage();
// The matching OEM (MS-DOS) code page: 852 for cs, 437 for en_US, 850 for
// western Europe, 866 for ru; 437 for C/POSIX.
int OemCodePage();
// Both, for a locale name such as "cs_CZ.UTF-8" (exposed for tests).
int AnsiCodePageOf(std::string_view localeName);
int OemCodePageOf(std::string_view localeName);

// The ANSI code page that goes with the code page `stored` of a table's
// text: an ANSI code page itself, 1250 for 852, 1251 for 866, 1252 for 437
// and 850, and so on for the other MS-DOS code pages; 0 for any other.
int MatchingAnsiCodePage(int stored);
// The ANSI code page a table stored in `stored` (0: it names none) is read
// in: the user's, unless the locale of LC_CTYPE names no language (unset,
// C, POSIX, C.UTF-8), which says nothing of the user's code page; then the
// one matching the table's own, where there is one.
int AnsiCodePageForTable(int stored);
int AnsiCodePageForTableOf(std::string_view localeName, int stored);

using ByteMap = std::array<uint8_t, 256>;

// One byte of code page `from` to one byte of `to`; a byte with no
// counterpart (or unassigned in `from`) becomes '?'. nullopt when iconv
// knows either code page not.
std::optional<ByteMap> CodePageTable(int from, int to);

// OEM to ANSI of the user's code pages, built once (the OemToCharBuffA stand-in).
const ByteMap& OemToAnsiMap();

// UTF-8 text to a code page, each character it lacks as one '?' (its offset
// in the result added to `lostAt` when given).
std::string Utf8ToCodePage(std::string_view utf8, int codePage, std::vector<size_t>* lostAt = nullptr);
// Bytes of a code page to UTF-8; unassigned bytes become '?'.
std::string CodePageToUtf8(std::string_view bytes, int codePage);
// Whether `bytes` is well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view bytes);
// Text of unknown origin to UTF-8: kept when it already is UTF-8 (command-line
// arguments and file paths on Linux usually are), otherwise read as `codePage`.
std::string TextToUtf8(std::string_view bytes, int codePage);
// UTF-8 to the terminal's character set (nl_langinfo(CODESET) after
// setlocale), for messages written to stderr.
std::string Utf8ToTerminal(std::string_view utf8);

}  // namespace merivan::platform
