// Database aliases over a real MariaDB server that the test binary starts in
// the build folder, reached through MariaDB Connector/ODBC with a data
// source defined plainly: every common type with its edge values, each
// checked against the server's own `mariadb --batch` output.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "tests/odbc/mariadb_server.h"
#include "tests/odbc/odbc_setup.h"
#include "tests/support/merivan_process.h"

namespace merivan::odbctest {
namespace {

using e2e::ReadFile;
using e2e::RunMerivan;
using e2e::RunResult;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

// A decimal as the export writes it in a Czech locale: "," for the point,
// no trailing zeros.
std::string CzechDecimal(std::string text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return text;
  text[point] = ',';
  while (text.back() == '0') text.pop_back();
  if (text.back() == ',') text.pop_back();
  return text;
}

class MariaDbAliasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<MariaDbServer>();
    if (!server_->Running()) return;
    std::string output;
    if (!server_->Sql("", R"(
        CREATE DATABASE adresy CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
        USE adresy;
        CREATE TABLE cisla (t varchar(20), ti tinyint, si smallint, su smallint unsigned, i int, iu int unsigned,
          bi bigint, bu bigint unsigned, n decimal(12,2), nw decimal(65,30), tm time);
        INSERT INTO cisla VALUES ('Ústí nad Labe', -128, -32768, 65535, -2147483648, 3000000000,
          -9223372036854775808, 18446744073709551615, -12.50,
          12345678901234567890123456789012345.123456789012345678901234567891, '25:00:00');
        INSERT INTO cisla VALUES ('ØÙÛ', 0, 0, 0, 0, 4294967295, 9223372036854775807, 0, 0.05, 0.5, '-00:00:01');
        INSERT INTO cisla VALUES ('Ž', 1, 1, 1, 2147483647, 1, 1234567890123456, 1, 9999999999.99,
          -0.000000000000000000000000000001, '838:59:59');
        INSERT INTO cisla VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
        CREATE TABLE typy (b bit(1), bo boolean, r float, d double, dt date, tm time, ts datetime(3),
          m text, vb varbinary(4), bl blob, c char(5));
        INSERT INTO typy VALUES (1, 1, 0.5, 0.1, '2002-03-05', '09:05:09', '2002-03-05 14:05:09.500',
          'Řádek 1\r\nŘádek 2', x'010203', x'41424344', 'ab');
        INSERT INTO typy VALUES (0, 0, -2.5, 1e100, '1000-01-01', '00:00:00', '9999-12-31 23:59:59', '', x'', x'', '');
        INSERT INTO typy VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
        CREATE TABLE mnoho (i int, b bit(1));
        SET max_recursive_iterations = 10000;
        INSERT INTO mnoho WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)
          SELECT i, IF(i % 3 = 0, NULL, i % 2) FROM n;
      )", &output)) {
      setupError_ = output;
    }
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_ || !server_->Running()) GTEST_SKIP() << "MariaDB did not start:\n" << (server_ ? server_->Log() : "");
    ASSERT_EQ(setupError_, "");
    odbc_.AddDataSource("maria", {std::string("Driver=") + kMariaDbDriver, "Socket=" + server_->Socket(),
                                  "Database=adresy", "User=root"});
  }

  RunResult Export(const std::string& table) { return RunMerivan({"maria", table, out_}); }

  static inline std::unique_ptr<MariaDbServer> server_;
  static inline std::string setupError_;
  OdbcSetup odbc_;
  const std::string out_ = odbc_ / "out.txt";
};

// Every value of the integers, decimals, times and texts as the server's
// own client writes it: nothing cut, changed or rounded.
TEST_F(MariaDbAliasTest, NumbersTimesAndTextsAsTheServerWritesThem) {
  const RunResult r = Export("cisla");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::string batch;
  ASSERT_TRUE(server_->Sql("adresy", "SELECT * FROM cisla", &batch)) << batch;
  std::string expected = "t;ti;si;su;i;iu;bi;bu;n;nw;tm\r\n";
  for (const std::string& row : Split(batch.substr(0, batch.size() - 1), "\n")) {
    const std::vector<std::string> values = Split(row, "\t");
    ASSERT_EQ(values.size(), 11u) << row;
    for (size_t k = 0; k < values.size(); ++k) {
      std::string v = values[k] == "NULL" ? "" : values[k];
      if (k == 0) v = "\"" + Ansi(v) + "\"";
      if (k == 8 || k == 9) v = CzechDecimal(v);
      expected += (k == 0 ? "" : ";") + v;
    }
    expected += "\r\n";
  }
  EXPECT_EQ(ReadFile(out_), expected);
  // The edge values themselves, should the client's output change.
  EXPECT_NE(expected.find(Ansi("\"Ústí nad Labe\";-128;-32768;65535;-2147483648;3000000000;-9223372036854775808;"
                               "18446744073709551615;-12,5;12345678901234567890123456789012345,"
                               "123456789012345678901234567891;25:00:00")),
            std::string::npos)
      << expected;
  EXPECT_NE(expected.find(Ansi("\"ØÙÛ\";0;0;0;0;4294967295;9223372036854775807;0;0,05;0,5;-00:00:01")),
            std::string::npos);
}

TEST_F(MariaDbAliasTest, OtherTypes) {
  const RunResult r = Export("typy");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFile(out_),
            "b;bo;r;d;dt;tm;ts;m;vb;bl;c\r\n" +
                Ansi("True;1;0,5;0,1;5.3.2002;9:05:09;5.3.2002 14:05:09;Řádek 1\r\nŘádek 2;") +
                std::string("\x03\x00\x01\x02\x03\x00", 6) + ";ABCD;\"ab\"\r\n" +
                "False;0;-2,5;1E100;1.1.1000;0:00:00;31.12.9999 23:59:59;;" + std::string(6, '\0') +
                ";;\"\"\r\n" + ";;;;;;;;;;\"\"\r\n");
}

// Rows across blocks keep their own NULLs: a bit the driver leaves the
// indicator of alone is no NULL of a row before.
TEST_F(MariaDbAliasTest, BitsAcrossBlocks) {
  const RunResult r = Export("mnoho");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::string expected = "i;b\r\n";
  for (int i = 0; i < 3000; ++i) {
    expected += std::to_string(i) + ";" + (i % 3 == 0 ? "" : i % 2 ? "True" : "False") + "\r\n";
  }
  EXPECT_EQ(ReadFile(out_), expected);
}

// Memos come whole whatever their letters: the driver counts some (Ø Ú Ù
// Û) wrongly as it converts them to UTF-16, and cut such memos to about
// half when it did, within one piece of the reading and across several.
TEST_F(MariaDbAliasTest, MemosOfEveryLetterWhole) {
  std::string output;
  ASSERT_TRUE(server_->Sql("adresy", R"(
      CREATE TABLE pameti (i int, m mediumtext);
      INSERT INTO pameti VALUES (1, repeat('Ú', 20000)), (2, repeat('ØÙÚÛéř', 20000)), (3, ''), (4, NULL),
        (5, CONCAT('Úterý ', repeat('ž', 40000), 'Ústí')), (6, 'ØÙÚÛ');
    )", &output)) << output;
  const RunResult r = Export("pameti");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
  };
  const std::string expected = "i;m\r\n" + Ansi("1;" + repeat("Ú", 20000) + "\r\n2;" + repeat("ØÙÚÛéř", 20000) +
                                                "\r\n3;\r\n4;\r\n5;Úterý " + repeat("ž", 40000) + "Ústí\r\n6;ØÙÚÛ\r\n");
  const std::string got = ReadFile(out_);
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

// The driver reports the database as the catalog: "database.table" finds
// the table, as it would in a query.
TEST_F(MariaDbAliasTest, DatabaseQualifiedNames) {
  for (const char* table : {"adresy.mnoho", "ADRESY.Mnoho.db", "mnoho"}) {
    const RunResult r = Export(table);
    EXPECT_EQ(r.exitStatus, 0) << table << ": " << r.err;
    EXPECT_EQ(ReadFile(out_).substr(0, 17), "i;b\r\n0;\r\n1;True\r\n") << table;
  }
  const RunResult r = Export("jinde.mnoho");
  EXPECT_EQ(r.exitStatus, 255);
  EXPECT_NE(r.err.find("jinde"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Table: jinde.mnoho\r\nData source: maria"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace merivan::odbctest
