// Database aliases over Access files through mdbtools' ODBC driver
// (odbc-mdbtools), a data source with `Driver` and `Database` only: every
// table of the files in ../shared/mdb (others' files, read in place), value
// for value beside mdbtools' own `mdb-export`.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/odbc/odbc_setup.h"
#include "tests/support/child_process.h"
#include "tests/support/merivan_process.h"

namespace merivan::odbctest {
namespace {

using e2e::ReadFile;
using e2e::RunMerivan;
using e2e::RunResult;

const std::string kFolder = std::string(MERIVAN_SHARED_DIR) + "/mdb";

class AccessAliasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "no ../shared/mdb beside the project: Access files skipped";
  }

  RunResult Export(const std::string& file, const std::string& table) {
    odbc_.AddDataSource(file, {std::string("Driver=") + kMdbToolsDriver, "Database=" + kFolder + "/" + file});
    return RunMerivan({file, table, out_});
  }

  OdbcSetup odbc_;
  const std::string out_ = odbc_ / "out.txt";
};

// The values mdb-export writes for these rows (12/12/81 00:00:00, 0.0000,
// 444.555, 3.5000, 0 and 1), as the export writes them in a Czech locale.
TEST_F(AccessAliasTest, ValuesAsMdbExportGivesThem) {
  const std::string table1 =
      "A;B;C;D;E;F;G;H;I\r\n"
      "\"a\";\"b\";0;0;0;0;12.12.1981;0;False\r\n"
      "\"abcdefg\";\"hijklmnop\";2;222;333333333;444,555;21.9.1974;3,5;True\r\n";
  const struct {
    const char* file;
    const char* table;
    std::string output;
  } cases[] = {
      {"testV1997.mdb", "Table1", table1},
      {"testV2010.accdb", "Table1", table1},
      // A memo is written unquoted; Numeric(18,0) as its digits.
      {"fixedNumericTestV2000.mdb", "test", "col1;col2;col3;col4;col5;col6;col7\r\nsome data;1;0;0;4;-1;1\r\n"},
      // The driver itself gives these dates wrong (day 0): written as it gives them, never as another date.
      {"oldDatesV2007.accdb", "Table1",
       "ID;DateField\r\n1;1900-01-00 00:00:00\r\n2;1900-01-00 00:00:00\r\n3;1900-01-00 00:00:00\r\n"
       "4;1900-01-00 00:00:00\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = Export(c.file, c.table);
    EXPECT_EQ(r.exitStatus, 0) << c.file << " " << c.table << ": " << r.err;
    EXPECT_EQ(ReadFile(out_), c.output) << c.file << " " << c.table;
  }
}

// Every table of every file exports, with as many records as mdb-export gives.
TEST_F(AccessAliasTest, EveryTableOfEveryFile) {
  for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".mdb" && entry.path().extension() != ".accdb") continue;
    const auto tables = testing::RunShell("mdb-tables -1 '" + entry.path().string() + "'");
    ASSERT_EQ(tables.status, 0) << tables.output;
    size_t start = 0;
    for (size_t end; (end = tables.output.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string table = tables.output.substr(start, end - start);
      if (table.empty()) continue;
      const RunResult r = Export(file, table);
      EXPECT_EQ(r.exitStatus, 0) << file << " " << table << ": " << r.err;
      const auto records = testing::RunShell("mdb-export '" + entry.path().string() + "' '" + table + "' | wc -l");
      const std::string lines = ReadFile(out_);
      size_t count = 0;
      for (size_t at = 0; (at = lines.find("\r\n", at)) != std::string::npos; at += 2) ++count;
      EXPECT_EQ(std::to_string(count) + "\n", records.output) << file << " " << table;
    }
  }
}

}  // namespace
}  // namespace merivan::odbctest
