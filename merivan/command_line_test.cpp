/*
 * Checks argument collection, lone-option detection and TApplication's parameter access against
 * tables of cases. Each ArgumentsOf case pairs an argv with the list it must yield.
 * InformationAskedFor is probed with both matching lists and near misses, which must all give an
 * empty result.
 */
#include "merivan/command_line.h"

#include <gtest/gtest.h>

#include "merivan/application.h"
#include "merivan/platform/window/headless_window_system.h"

namespace merivan {
namespace {

using Args = std::vector<std::string>;

TEST(ArgumentsOf, DropsEmptyArgumentsAndKeepsTheOrder) {
  struct Case {
    std::vector<const char*> argv;
    Args args;
  } cases[] = {
      {{"merivan"}, {"merivan"}},
      {{"merivan", "db", "", "adresati.db", "out.txt"}, {"merivan", "db", "adresati.db", "out.txt"}},
      {{"merivan", "", "", ""}, {"merivan"}},
      {{"", "a"}, {"", "a"}},
      {{"merivan", "path with blanks", " ", "\t"}, {"merivan", "path with blanks", " ", "\t"}},
      {{}, {""}},
  };
  // argc comes from the vector's size, so the last case passes argc 0 with a data() that may be
  // null, and ArgumentsOf must still yield {""}.
  for (const Case& c : cases) EXPECT_EQ(ArgumentsOf(static_cast<int>(c.argv.size()), c.argv.data()), c.args);
}

TEST(ArgumentsOf, KeepsLongArgumentsWhole) {
  const std::string longName(5000, 'x');
  const char* argv[] = {"merivan", longName.c_str()};
  // 5000 characters shows that nothing truncates an argument.
  EXPECT_EQ(ArgumentsOf(2, argv)[1], longName);
}

// Only a lone --help, -h or --version asks for information; anything else
// with it is a run with a wrong number of arguments.
TEST(InformationAskedFor, OnlyALoneOption) {
  const std::string usage = InformationAskedFor({"merivan", "--help"});
  // rfind at position 0 returns 0 only when the text starts with kUsageLine, so this is a prefix
  // check.
  EXPECT_EQ(usage.rfind(kUsageLine, 0), 0u) << usage;
  EXPECT_NE(usage.find("database alias"), std::string::npos) << usage;
  // -h must give the very same text as --help.
  EXPECT_EQ(InformationAskedFor({"merivan", "-h"}), usage);
  // An empty argv[0] still counts as the program's slot, so this list has two items.
  EXPECT_EQ(InformationAskedFor({"", "--version"}), "merivan " MERIVAN_VERSION "\n");
  for (const Args& args : {Args{"merivan"}, Args{"merivan", "--help", "x"}, Args{"merivan", "x", "--version"},
                           Args{"merivan", "-help"}, Args{"merivan", "--HELP"}, Args{"merivan", "-v"},
                           Args{"merivan", "--help", "--version"}, Args{"merivan", "a", "b", "c"}}) {
    // Streaming the size and the last item identifies the failing case.
    EXPECT_EQ(InformationAskedFor(args), "") << args.size() << " " << args.back();
  }
}

TEST(TApplication, ParamStrAndCount) {
  TApplication app({"merivan", "a", "b"}, std::make_unique<platform::HeadlessWindowSystem>());
  // ParamCount excludes argv[0], so three items give 2.
  EXPECT_EQ(app.ParamCount(), 2);
  EXPECT_EQ(app.ParamStr(0), "merivan");
  EXPECT_EQ(app.ParamStr(2), "b");
  // Indices past the end, or negative ones, give "" rather than failing.
  EXPECT_EQ(app.ParamStr(3), "");
  EXPECT_EQ(app.ParamStr(-1), "");
}

}  // namespace
}  // namespace merivan
