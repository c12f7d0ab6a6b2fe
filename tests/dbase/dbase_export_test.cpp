// dBASE, FoxPro and text tables exported by the merivan binary, as a user
// runs it: no display, a Czech locale (ANSI 1250, OEM 852).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "merivan/platform/engine/dbase/dbase_table.h"
#include "merivan/platform/engine/dbase/test_dbase_values.h"
#include "tests/fixtures/dbase_writer.h"
#include "tests/fixtures/paradox_writer.h"
#include "tests/support/corpus_files.h"
#include "tests/support/merivan_process.h"

namespace merivan::e2e {
namespace {

using fixtures::DbaseTableLayout;
using fixtures::DbaseWriter;
using testing::Occurrences;

const std::string kCorpus = std::string(MERIVAN_SHARED_DIR) + "/tables/dbase";

// What the binary writes for `table` of `database` into `output`, after
// checking that the run went through cleanly: saying nothing, or, when
// `mayLose` (real tables of other languages), at most that the Czech code
// page lacks some of the table's characters.
std::string Export(const std::string& database, const std::string& table, const std::string& output,
                   bool mayLose = false) {
  const RunResult r = RunMerivan({database, table, output});
  EXPECT_EQ(r.exitStatus, 0) << table << ": " << r.err;
  EXPECT_TRUE(r.err.empty() || (mayLose && OnlyLostCharactersNote(r.err, table))) << table << ": " << r.err;
  return ReadFile(output);
}

// The line ends the export of a table must hold: one after the header, one
// per live record, and those inside the values (memos keep theirs).
size_t ExpectedLineEnds(const std::string& name) {
  std::unique_ptr<engine::TableDriver> table = engine::OpenDbaseTable(kCorpus + "/" + name);
  size_t ends = 1;
  for (const auto& record : engine::dbase_test::ReadAll(*table)) {
    ++ends;
    for (const std::string& value : record) ends += Occurrences(value, "\r\n");
  }
  return ends;
}

TEST(DbaseExport, EveryCorpusTableExportsOneLinePerLiveRecord) {
  const auto names = testing::FilesWithExtension(kCorpus, ".dbf");
  if (names.empty()) GTEST_SKIP() << "no shared dBASE tables in " << kCorpus;
  TempDir dir;
  for (const std::string& name : names) {
    const std::string out = Export(kCorpus, name, dir / "out.txt", /*mayLose=*/true);
    EXPECT_EQ(Occurrences(out, "\r\n"), ExpectedLineEnds(name)) << name;
    EXPECT_EQ(out.size() >= 2 ? out.substr(out.size() - 2) : out, "\r\n") << name;
  }
}

TEST(DbaseExport, TableOfEachKindGivesItsExactText) {
  TempDir dir;
  // dBASE IV in code page 852, with a deleted record and a memo file.
  DbaseTableLayout layout;
  layout.version = 0x8B;
  layout.languageDriver = 0x64;
  layout.columns = {{"JM\x90NO", 'C', 6}, {"DETI", 'N', 2}, {"PLAT", 'N', 8, 2}, {"NAROZEN", 'D', 8},
                  {"AKTIVNI", 'L', 1}, {"POZNAMKA", 'M', 10}};
  DbaseWriter w(layout);
  w.AddRecord({"Nov\xA0k", " 2", "  -12.50", "20020305", "T", w.AddMemo("\x9F\x61s\r\nt\xD8")});
  w.AddRecord({"Pry\x9D", " 1", "1", "20010101", "F", ""}, true);
  w.AddRecord({"\xAC\x65rn\xEC", "", "1234.5", "", "?", ""});
  w.Write(dir / "lide.dbf");
  EXPECT_EQ(Export(dir.path(), "LIDE.DBF", dir / "out.txt"),
            "JM\xC9NO;DETI;PLAT;NAROZEN;AKTIVNI;POZNAMKA\r\n"
            "\"Nov\xE1k \";2;-12,5;5.3.2002;True;\xE8\x61s\r\nt\xEC\r\n"
            "\"\xC8\x65rn\xFD \";;1234,5;;;\r\n");
}

TEST(DbaseExport, VisualFoxProTableWithNullsAndDateTimes) {
  TempDir dir;
  DbaseTableLayout layout;
  layout.version = 0x30;
  layout.languageDriver = 0xC8;
  layout.columns = {{"ID", 'I', 4}, {"NAME", 'C', 4, 0, 2}, {"PRICE", 'Y', 8, 4}, {"WHEN", 'T', 8},
                  {"_NullFlags", '0', 1, 0, 5}};
  DbaseWriter w(layout);
  const uint32_t march5 = 730914 + 1721425;
  w.AddRecord({fixtures::DbaseLe32(1), "\x9A\x65k", fixtures::DbaseLe64(125000),
               fixtures::DbaseVfpDateTime(march5, 50709000), std::string(1, '\0')});
  w.AddRecord({fixtures::DbaseLe32(2), "", fixtures::DbaseLe64(0), fixtures::DbaseVfpDateTime(march5, 0),
               std::string(1, '\x01')});
  w.Write(dir / "vfp.dbf");
  EXPECT_EQ(Export(dir.path(), "vfp.dbf", dir / "out.txt"),
            "ID;NAME;PRICE;WHEN\r\n"
            "1;\"\x9A\x65k \";12,5;5.3.2002 14:05:09\r\n"
            "2;\"\";0;5.3.2002\r\n");
}

// Forms that real tables hold, each in a table written with them and exported
// byte for byte.
struct RealForm {
  const char* what;
  DbaseTableLayout layout;
  std::vector<std::string> memos;  // stored first, so the first is in block 8 of 64 bytes
  std::vector<std::vector<std::string>> records;
  std::string expected;
};

DbaseTableLayout Layout(uint8_t version, std::vector<fixtures::DbaseColumn> columns, uint8_t driver = 0,
                        std::string reserved = "") {
  DbaseTableLayout layout;
  layout.version = version;
  layout.languageDriver = driver;
  layout.reserved = std::move(reserved);
  layout.level7DriverName = "DB852CZ0";
  layout.columns = std::move(columns);
  return layout;
}

TEST(DbaseExport, RealFormsGiveTheirExactText) {
  using fixtures::DbaseFlipped32;
  using fixtures::DbaseLe32;
  using namespace std::string_literals;
  const RealForm forms[] = {
      {"level 7 without a memo file (0x04)", Layout(0x04, {{"ID", 'I', 4}, {"JMENO", 'C', 6}}),
       {},
       {{DbaseFlipped32(1), "Nov\xA0k"}, {DbaseFlipped32(-2), ""}},
       "ID;JMENO\r\n1;\"Nov\xE1k \"\r\n-2;\"      \"\r\n"},
      {"level 7 timestamps (plain big-endian doubles) and doubles (sign-flipped)",
       Layout(0x04, {{"KDY", '@', 8}, {"CISLO", 'O', 8}}),
       {},
       {{"\x42\xC9\xD1\x04\x5F\x8E\x64\x00", fixtures::DbaseFlippedDouble(-2.25)},
        {fixtures::DbaseBeDouble(730914.0 * 86400000 + 50709000), fixtures::DbaseFlippedDouble(1234.5)},
        {"", ""}},
       "KDY;CISLO\r\n1.1.1800 1:01:01;-2,25\r\n5.3.2002 14:05:09;1234,5\r\n;\r\n"},
      {"Visual FoxPro with its reserved header bytes 12 to 27 set", Layout(0x30, {{"A", 'C', 2}}, 0x03, std::string(16, '\x01')),
       {}, {{"ab"}}, "A\r\n\"ab\"\r\n"},
      {"Visual FoxPro binary character and memo columns: bytes as stored, no code page",
       Layout(0x30, {{"TEXT", 'C', 3}, {"BIN", 'C', 4, 0, 0x04}, {"MEMO", 'M', 4}, {"MBIN", 'M', 4, 0, 0x04}}, 0x64),
       {"\xA0", std::string("\xE3\xEC\r\n\0", 5)},
       {{"\xA0k", std::string("\xE3\xEC\0\x01", 4), DbaseLe32(8), DbaseLe32(9)}},
       "TEXT;BIN;MEMO;MBIN\r\n\"\xE1k \";\xE3\xEC\x00\x01;\xE1;\xE3\xEC\r\n\x00\r\n"s},
      {"numbers of other writers: a zero padded to its point, thousands grouped by commas",
       Layout(0x03, {{"NULA", 'N', 5}, {"CASTKA", 'N', 10, 2}, {"POCET", 'N', 7}}),
       {},
       {{"0   .", "  1,200.00", "  1,200"}, {"00  .", " -1,234.50", "    1,2"}, {"", "    1,5.0", "1 2"}},
       "NULA;CASTKA;POCET\r\n0;1200;1200\r\n0;-1234,5;\r\n;;\r\n"},
      {"FoxPro with its reserved header bytes 12 to 27 set", Layout(0xF5, {{"A", 'C', 2}}, 0x03, std::string(16, '\xFF')),
       {}, {{"ab"}}, "A\r\n\"ab\"\r\n"},
  };
  TempDir dir;
  for (const RealForm& f : forms) {
    DbaseWriter w(f.layout);
    for (const std::string& memo : f.memos) w.AddMemo(memo, 4);
    for (const auto& record : f.records) w.AddRecord(record);
    w.Write(dir / "forms.dbf");
    EXPECT_EQ(Export(dir.path(), "forms.dbf", dir / "out.txt"), f.expected) << f.what;
  }
}

TEST(DbaseExport, TextTablesOfBothKinds) {
  TempDir dir;
  {
    std::ofstream(dir / "adresati.sch", std::ios::binary)
        << "[ADRESATI]\r\nFILETYPE = VARYING\r\nCHARSET = ascii\r\nDELIMITER = \"\r\nSEPARATOR = ,\r\n"
           "Field1 = Jmeno,CHAR,10,00,00\r\nField2 = Narozen,DATE,11,00,10\r\nField3 = Aktivni,BOOL,1,00,21\r\n";
    std::ofstream(dir / "adresati.txt", std::ios::binary)
        << "\"Nov\xA0k\",2002-03-05,T\r\n\"Dvo\xFD\xA0k\",,F\r\n";
    std::ofstream(dir / "pevna.sch", std::ios::binary)
        << "[PEVNA]\nFILETYPE = FIXED\nCHARSET = ANSI\nField1 = Kod,SHORT,3,00,0\nField2 = Cena,CURRENCY,8,02,3\n";
    std::ofstream(dir / "pevna.txt", std::ios::binary) << " 12   2.50\n-3        \n";
  }
  EXPECT_EQ(Export(dir.path(), "adresati.txt", dir / "out.txt"),
            "Jmeno;Narozen;Aktivni\r\n\"Nov\xE1k\";5.3.2002;True\r\n\"Dvo\xF8\xE1k\";;False\r\n");
  EXPECT_EQ(Export(dir.path(), "PEVNA.TXT", dir / "out.txt"), "Kod;Cena\r\n12;2,5\r\n-3;\r\n");
}

TEST(DbaseExport, FailuresEndWithTheEngineMessage) {
  TempDir dir;
  std::ofstream(dir / "alone.txt", std::ios::binary) << "x\n";
  std::ofstream(dir / "broken.dbf", std::ios::binary) << std::string("\x03\x01\x02\x03", 4);
  std::ofstream(dir / "version.dbf", std::ios::binary) << std::string(1, '\x01') << std::string(63, '\0');
  {
    // dBASE III with a memo reference far past the end of its memo file.
    DbaseTableLayout layout;
    layout.version = 0x83;
    layout.columns = {{"ID", 'N', 2}, {"NOTE", 'M', 10}};
    DbaseWriter w(layout);
    w.AddMemo("kept");
    w.AddRecord({" 1", "      9999"});
    w.Write(dir / "memo.dbf");
  }
  struct Case {
    const char* table;
    const char* message;
    const char* file;  // named in the message
  };
  for (const Case& c : {Case{"alone.txt", "no schema file alone.sch", "alone.txt"},
                        Case{"broken.dbf", "too short", "broken.dbf"},
                        Case{"version.dbf", "version byte $01", "version.dbf"},
                        Case{"memo.dbf", "A memo value lies outside the memo file.", "memo.dbt"}}) {
    const RunResult r = RunMerivan({dir.path(), c.table, dir / "out.txt"});
    EXPECT_EQ(r.exitStatus, 255) << c.table;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir / c.file), std::string::npos) << r.err;
  }
}

// A folder of mode 0711, as on shared servers: one who may not list it
// still opens its files by their exact names. A memo, blob or schema file
// named in another case cannot be looked up there: the export fails naming the folder
// and the reason, never as a file that is missing (empty memos, exit 0).
TEST(DbaseExport, FolderThatCannotBeListed) {
  if (geteuid() != 0) GTEST_SKIP() << "merivan runs as nobody: the tests must run as root";
  TempDir top;
  const std::string dir = top / "tables";
  const std::string out = top / "out";
  ASSERT_EQ(chmod(top.path().c_str(), 0711), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0711), 0);
  ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
  ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
  for (const char* memoExtension : {".dbt", ".DBT"}) {
    DbaseTableLayout layout;
    layout.version = 0x83;
    layout.columns = {{"ID", 'N', 2}, {"NOTE", 'M', 10}};
    layout.memoExtension = memoExtension;
    DbaseWriter w(layout);
    w.AddRecord({" 1", w.AddMemo("kept")});
    w.Write(dir + (memoExtension[1] == 'd' ? "/exact.dbf" : "/cased.dbf"));
  }
  {
    fixtures::PxLayout layout;
    layout.fields = {{"Id", fixtures::PxType::Long}, {"Text", fixtures::PxType::Memo, 10}};
    fixtures::WriteParadoxTable(dir + "/pisne.db", layout,
                                {{fixtures::PxInt(1), fixtures::PxText(std::string(100, 'x'))}});
    std::filesystem::rename(dir + "/pisne.mb", dir + "/PISNE.MB");
  }
  std::ofstream(dir + "/schema.txt", std::ios::binary) << "1\r\n";
  std::ofstream(dir + "/SCHEMA.SCH", std::ios::binary)
      << "[SCHEMA]\r\nFILETYPE = FIXED\r\nField1 = Kod,SHORT,1,00,0\r\n";
  struct Case {
    const char* table;
    int exitStatus;
    const char* text;  // the output, or what stderr holds
  };
  for (const Case& c : {Case{"exact.dbf", 0, "ID;NOTE\r\n1;kept\r\n"},
                        Case{"cased.dbf", 255, "cased.dbt in it: Permission denied."},
                        Case{"pisne.db", 255, "pisne.MB in it: Permission denied."},
                        Case{"schema.txt", 255, "schema.sch in it: Permission denied."}}) {
    const RunResult r =
        RunMerivanThrough({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}, {dir, c.table, out + "/o"});
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.table << ": " << r.err;
    if (c.exitStatus == 0) {
      EXPECT_EQ(ReadFile(out + "/o"), c.text);
    } else {
      EXPECT_NE(r.err.find("The folder " + dir + " cannot be listed to find " + c.text), std::string::npos) << r.err;
    }
  }
}

// A helper thread the system cannot start is done without: the export ends
// whole. The system refuses threads to a user with no process left under
// RLIMIT_NPROC, and to a process whose address-space limit leaves no room
// for a thread's stack (as `ulimit -v 100000` does for the export of a 50 MB
// memo); a stack limit of 1 GB makes each thread's stack too large for sure.
// The sanitizers' shadow memory needs far more, so that limit is not tried
// under them. The table has work for every helper: the live count in halves,
// the line thread and the output's writer.
TEST(DbaseExport, HelperThreadsThatCannotStartAreDoneWithout) {
  if (geteuid() != 0) GTEST_SKIP() << "merivan runs as nobody: the tests must run as root";
  TempDir dir;
  const std::string out = dir / "out";
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
  ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
  {
    DbaseTableLayout layout;
    layout.version = 0x03;
    layout.columns = {{"ID", 'N', 8}, {"NAME", 'C', 40}};
    const DbaseWriter w(layout);
    constexpr uint32_t kRecords = 120000;  // 6 MB
    std::ofstream table(dir / "many.dbf", std::ios::binary);
    table << w.HeaderBytes(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) {
      const std::string id = std::to_string(i);
      table << w.RecordBytes({std::string(8 - id.size(), ' ') + id, "name " + id}, i % 7 == 0);
    }
    table << "\x1A";
  }
  std::vector<std::vector<std::string>> launchers = {{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                      "--clear-groups", "/usr/bin/prlimit", "--nproc=1",
                                                      "/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0"}};
#if defined(__SANITIZE_ADDRESS__)
  std::cerr << "[ note ] the address-space limit is not tried under the sanitizers\n";
#else
  launchers.push_back({"/usr/bin/prlimit", "--as=200000000", "--stack=1000000000"});
#endif
  const std::string whole = Export(dir.path(), "many.dbf", dir / "whole.txt");
  for (const auto& launcher : launchers) {
    const RunResult r = RunMerivanThrough(launcher, {dir.path(), "many.dbf", out + "/limited.txt"});
    EXPECT_EQ(r.exitStatus, 0) << launcher[1] << ": " << r.err;
    EXPECT_EQ(r.err, "") << launcher[1];
    const std::string limited = ReadFile(out + "/limited.txt");
    EXPECT_EQ(limited.size(), whole.size()) << launcher[1];
    EXPECT_TRUE(limited == whole) << launcher[1];
  }
}

}  // namespace
}  // namespace merivan::e2e
