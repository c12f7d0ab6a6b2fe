#pragma once
// The program's arguments. Linux hands them over already split, so only the
// dropping of empty ones is left to do; every item is kept whole, whatever
// its length.
#include <string>
#include <vector>

namespace merivan {

// argv[0] first (even when empty), then every non-empty argument in order.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

// The one line that a wrong number of arguments adds on stderr.
extern const char* const kUsageLine;

// What a lone `--help` (or `-h`) or `--version` asks to be printed on
// stdout: the usage, or the version. Empty for every other argument list,
// which is a run (or a wrong number of arguments).
std::string InformationAskedFor(const std::vector<std::string>& args);

}  // namespace merivan
