/*
 * Turns the raw argv into a list of strings and recognizes a lone information option. ArgumentsOf
 * keeps argv[0] in the first slot and drops null or empty arguments, so later checks on the
 * argument count see only real ones. InformationAskedFor looks only at a two-item list, so it
 * expects ArgumentsOf's result.
 */
#include "merivan/command_line.h"

namespace merivan {

const char* const kUsageLine =
    "usage: merivan DATABASE TABLE OUTPUT  (DATABASE: a directory or a database alias, TABLE: e.g. adresati.db)\n";

namespace {

constexpr const char* kHelpText =
    "\n"
    "Exports one table to OUTPUT as semicolon-separated text in the Windows ANSI\n"
    "code page, one line per record after a header line of the field names.\n"
    "\n"
    "  DATABASE  a directory when it is empty or holds /, : or \\ (write the\n"
    "            current directory as ./); any other name is a database alias:\n"
    "            an ODBC data source of the user's or the system's odbc.ini\n"
    "  TABLE     the table; in a directory NAME.dbf is dBASE, NAME.txt a text\n"
    "            table with NAME.sch beside it, anything else Paradox (NAME.db);\n"
    "            exactly adresati.db exports only the records with Aktivni true\n"
    "  OUTPUT    the file written, created or emptied\n"
    "\n"
    "Exit status 0 after a complete export, 255 after a failure.\n"
    "\n"
    "  merivan --help, merivan -h   this text\n"
    "  merivan --version            the version\n";

}  // namespace

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // argv[0] always gets a slot, "" when argc is 0 or it is null, so args[1] onward are the real
  // arguments.
  args.emplace_back(argc > 0 && argv[0] ? argv[0] : "");
  for (int i = 1; i < argc; ++i) {
    // Null and empty arguments vanish, but one of only blanks such as " " is kept;
    // {"merivan","db","","x"} gives three items.
    if (argv[i] && argv[i][0] != '\0') args.emplace_back(argv[i]);
  }
  return args;
}

std::string InformationAskedFor(const std::vector<std::string>& args) {
  // Only the program name plus one argument qualifies; "--help x" is three items and is treated as
  // a run.
  if (args.size() != 2) return {};
  // The comparison is exact and case-sensitive, so "--HELP" and "-help" give an empty result.
  if (args[1] == "--help" || args[1] == "-h") return std::string(kUsageLine) + kHelpText;
  if (args[1] == "--version") return "merivan " MERIVAN_VERSION "\n";
  return {};
}

}  // namespace merivan
