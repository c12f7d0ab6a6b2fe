// The merivan binary end to end: arguments, the export's bytes, the filter,
// and what every failure reports and leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "merivan/platform/locale/codepage.h"
#include "tests/fixtures/dbase_writer.h"
#include "tests/fixtures/paradox_writer.h"
#include "tests/support/merivan_process.h"

namespace merivan::e2e {
namespace {

using namespace merivan::fixtures;

// Every failure report is kPrefix, the table argument as given, kMiddle and then the message;
// Failure below adds the single LF that ends it.
const std::string kPrefix = "Při přípravě k importu souboru ";
const std::string kMiddle = " došlo k chybě: ";
// The first line of the help text, and the second line of every argument-count report.
const std::string kUsage = "usage: merivan DATABASE TABLE OUTPUT";

// Converts UTF-8 test text to Windows-1250 bytes, the code page that the expected lines of a
// Czech-locale export are in.
std::string Ansi(const std::string& utf8) { return platform::Utf8ToCodePage(utf8, 1250); }
// Converts UTF-8 test text to code page 852 bytes, the encoding in which the Paradox fixtures
// store their Alpha and Memo text.
PxValue Dos(const std::string& utf8) { return PxText(platform::Utf8ToCodePage(utf8, 852)); }

// An address table in code page 852 and the lines the export makes of it
// under the Czech regional settings.
struct AddressTable {
  // One row per record, in the field order that WriteAddresses declares; PxNull gives a null value
  // in any field.
  std::vector<std::vector<PxValue>> records;
  // Pure ASCII, so it needs no conversion; it ends in CR LF like every exported line.
  std::string header = "Jmeno;Aktivni;Pocet;Castka;Narozen;Poznamka\r\n";
  std::vector<std::string> lines;   // one per record, Windows-1250
  // active[i] mirrors the Aktivni value of records[i]: 0 or null means the active-only filter
  // drops the record.
  std::vector<bool> active;
};

// The records cover quoting (a name holding ; and "), a memo with CR LF inside, a null name
// written as "", trailing blanks kept, the largest Long, 1e15 written as 1E15, 1/3 to 15 digits
// and a record of nulls.
AddressTable Addresses() {
  AddressTable t;
  t.records = {
      {Dos("Jiří"), PxInt(1), PxInt(42), PxReal(12.5), PxInt(PxDayNumber(2002, 3, 5)), Dos("Řádek 1\r\nŘádek 2")},
      {Dos("Božena"), PxInt(0), PxInt(-7), PxReal(0.1), PxNull(), PxNull()},
      {PxNull(), PxInt(1), PxInt(0), PxReal(1e15), PxInt(PxDayNumber(1990, 1, 1)), PxNull()},
      {PxText("a;b\"c"), PxInt(1), PxInt(2147483647), PxReal(1.0 / 3), PxInt(PxDayNumber(1999, 12, 31)),
       PxText("x")},
      {Dos("Šťastný  "), PxNull(), PxNull(), PxNull(), PxNull(), PxNull()},
  };
  // lines[i] belongs to records[i]; the third and fourth lines are plain ASCII, so they skip Ansi.
  // Decimal commas and d.m.yyyy dates follow the Czech settings.
  t.lines = {
      Ansi("\"Jiří\";True;42;12,5;5.3.2002;Řádek 1\r\nŘádek 2\r\n"),
      Ansi("\"Božena\";False;-7;0,1;;\r\n"),
      "\"\";True;0;1E15;1.1.1990;\r\n",
      "\"a;b\"c\";True;2147483647;0,333333333333333;31.12.1999;x\r\n",
      Ansi("\"Šťastný  \";;;;;\r\n"),
  };
  // The second record holds 0 and the fifth holds null in Aktivni, so both are inactive.
  t.active = {true, false, true, true, false};
  return t;
}

// The field order here must match the value order of each row in t.records.
void WriteAddresses(const std::string& path, const AddressTable& t) {
  PxLayout layout;
  layout.codePage = 852;
  layout.fields = {{"Jmeno", PxType::Alpha, 20},  {"Aktivni", PxType::Logical}, {"Pocet", PxType::Long},
                   {"Castka", PxType::Number},    {"Narozen", PxType::Date},    {"Poznamka", PxType::Memo, 10}};
  WriteParadoxTable(path, layout, t.records);
}

std::string Expected(const AddressTable& t, bool activeOnly) {
  std::string s = t.header;
  for (size_t i = 0; i < t.lines.size(); ++i) {
    if (!activeOnly || t.active[i]) s += t.lines[i];
  }
  return s;
}

class RunTest : public ::testing::Test {
 protected:
  // Each test gets a fresh adresati.db in its own TempDir, so no test sees another's output.
  void SetUp() override { WriteAddresses(dir_ / "adresati.db", table_); }

  // E.g. Failure("x.db", "Invalid filename") gives "Při přípravě k importu souboru x.db došlo k
  // chybě: Invalid filename\n".
  std::string Failure(const std::string& tableName, const std::string& message) const {
    return kPrefix + tableName + kMiddle + message + "\n";
  }

  TempDir dir_;
  AddressTable table_ = Addresses();
};

TEST_F(RunTest, WrongNumberOfArguments) {
  const std::string out = dir_ / "out.txt";
  // None of these is three non-empty arguments: empty strings drop out, so {"", "", ""} counts as
  // none, and --help with another argument is no lone --help.
  const std::vector<std::vector<std::string>> cases = {
      {},         {"--help", out},  {"--version", "-h"}, {"-help"}, {dir_.path(), "adresati.db"},
      {dir_.path(), "adresati.db", out, "extra"}, {"", "", ""}};
  for (const auto& args : cases) {
    const RunResult r = RunMerivan(args);
    EXPECT_EQ(r.exitStatus, 255) << args.size();
    // The report names "Adresati.db" even when no table argument was given at all.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), Failure("Adresati.db", "Chybný počet vstupních parametrů"));
    // The usage line must start right after the report's LF, and exactly two LFs mean nothing else
    // is written.
    EXPECT_EQ(r.err.find(kUsage), r.err.find('\n') + 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_FALSE(FileExists(out));
  }
}

// A lone --help or -h prints the usage, --version the version, on stdout;
// nothing else is read or written.
TEST_F(RunTest, HelpAndVersionOnStdout) {
  const RunResult help = RunMerivan({"--help"}, "C");
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind(kUsage, 0), 0u) << help.out;
  EXPECT_NE(help.out.find("database alias"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("merivan --version"), std::string::npos) << help.out;
  // Once the empty strings are dropped this is a lone -h, so it must print the same text as
  // --help.
  const RunResult h = RunMerivan({"", "-h", ""});
  EXPECT_EQ(h.exitStatus, 0);
  EXPECT_EQ(h.out, help.out);
  const RunResult version = RunMerivan({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.err, "");
  // MERIVAN_VERSION is a string literal, joined to the others at compile time.
  EXPECT_EQ(version.out, "merivan " MERIVAN_VERSION "\n");
}

// The Czech of the report reads right whatever the user's code page: under
// en_US the ANSI code page is Windows-1252, which lacks ř, ě and š.
TEST_F(RunTest, ReportReadsInCzechUnderAnyUtf8Locale) {
  for (const std::string locale : {"en_US.UTF-8", "C.UTF-8"}) {
    // With no arguments the report must still spell its Czech correctly; the second run checks
    // that a table name with non-ASCII letters comes back unchanged.
    RunResult r = RunMerivan({}, locale);
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), Failure("Adresati.db", "Chybný počet vstupních parametrů"))
        << locale;
    r = RunMerivan({dir_.path(), "Adresáře.db", dir_ / "out.txt"}, locale);
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_EQ(r.err.rfind(kPrefix + "Adresáře.db" + kMiddle, 0), 0u) << locale << ": " << r.err;
  }
}

// A locale that names no language says nothing of the user's code page:
// the table's own decides, Paradox's by its header, dBASE's by its
// language driver.
TEST_F(RunTest, TheTablesCodePageWhereTheLocaleNamesNoLanguage) {
  // Each case pairs a DOS code page with the dBASE language-driver byte written for it, a name in
  // that script, and the ANSI code page the output is expected in.
  struct Case {
    int codePage;
    uint8_t languageDriver;
    std::string utf8;
    int ansi;
  } cases[] = {
      {852, 0x64, "Jiří Dvořák", 1250},
      {866, 0x65, "Иван Петров", 1251},
      {850, 0x02, "Müller Straße", 1252},
  };
  for (const Case& c : cases) {
    PxLayout layout;
    layout.codePage = c.codePage;
    layout.fields = {{"Jmeno", PxType::Alpha, 30}};
    WriteParadoxTable(dir_ / "jmena.db", layout, {{PxText(platform::Utf8ToCodePage(c.utf8, c.codePage))}});
    fixtures::DbaseTableLayout dbase;
    dbase.languageDriver = c.languageDriver;
    dbase.columns = {{"JMENO", 'C', 30}};
    fixtures::DbaseWriter writer(dbase);
    // Both tables hold the same bytes, so only the header tells each format's code page.
    writer.AddRecord({platform::Utf8ToCodePage(c.utf8, c.codePage)});
    writer.Write(dir_ / "jmena.dbf");
    const std::string ansi = platform::Utf8ToCodePage(c.utf8, c.ansi);
    // None of these locales names a language, so the table's code page must decide.
    for (const std::string locale : {"", "C", "POSIX", "C.UTF-8"}) {
      SCOPED_TRACE(c.utf8 + " under \"" + locale + "\"");
      RunResult r = RunMerivan({dir_.path(), "jmena.db", dir_ / "out.txt"}, locale);
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_EQ(ReadFile(dir_ / "out.txt"), "Jmeno\r\n\"" + ansi + "\"\r\n");
      r = RunMerivan({dir_.path(), "jmena.dbf", dir_ / "out.txt"}, locale);
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      // A dBASE character field keeps its blank padding to its width of 30 bytes; ansi.size()
      // counts bytes of a single-byte code page.
      EXPECT_EQ(ReadFile(dir_ / "out.txt"), "JMENO\r\n\"" + ansi + std::string(30 - ansi.size(), ' ') + "\"\r\n");
    }
  }
}

// Characters the output's code page lacks become "?", and the run says so
// once on stderr after the export, its exit status unchanged; a "?" of the
// table's own is no loss.
TEST_F(RunTest, LostCharactersAreToldOnceAfterTheExport) {
  PxLayout layout;
  layout.codePage = 852;
  layout.fields = {{"Jmeno", PxType::Alpha, 20}, {"Aktivni", PxType::Logical}, {"Poznamka", PxType::Memo, 10}};
  // Under en_US: č in "Proč?", ř and Ř in records 2 and 3, and ř in "Dvořák" make 6 lost
  // characters. The active records 1, 3 and 4 make 4. The "?" in "Co?" is the table's own and is
  // not counted.
  const std::vector<std::vector<PxValue>> records = {{Dos("Co?"), PxInt(1), Dos("Proč?")},
                                                     {Dos("Jiří"), PxInt(0), Dos("Řádek")},
                                                     {Dos("Jiří"), PxInt(1), Dos("Řádek")},
                                                     {Dos("Dvořák"), PxInt(1), PxNull()}};
  WriteParadoxTable(dir_ / "adresati.db", layout, records);
  WriteParadoxTable(dir_ / "jmena.db", layout, records);
  const std::string all = "merivan: 6 characters of jmena.db have no place in the output's code page and were "
                          "written as \"?\" (the first in field Poznamka of record 1)\n";
  struct Case {
    const char* locale;
    const char* table;
    std::string err;
  } cases[] = {
      {"en_US.UTF-8", "jmena.db", all},
      // Only the active records count, numbered as written.
      {"en_US.UTF-8", "adresati.db",
       "merivan: 4 characters of adresati.db have no place in the output's code page and were written as \"?\" "
       "(the first in field Poznamka of record 1)\n"},
      // Windows-1250 has them all.
      {"cs_CZ.UTF-8", "jmena.db", ""},
      {"C.UTF-8", "jmena.db", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.table);
    const RunResult r = RunMerivan({dir_.path(), c.table, dir_ / "out.txt"}, c.locale);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, c.err);
    // The header is 24 bytes and "\"Co?\";" is 6 more, so 30 bytes show that the table's own "?"
    // is written as it stands.
    EXPECT_EQ(ReadFile(dir_ / "out.txt").substr(0, 30), "Jmeno;Aktivni;Poznamka\r\n\"Co?\";") << r.err;
  }
  // Holds the last case's output (C.UTF-8, jmena.db), which keeps the inactive second record.
  const std::string out = ReadFile(dir_ / "out.txt");
  EXPECT_NE(out.find(Ansi("\"Jiří\";False;Řádek")), std::string::npos) << out;
}

TEST_F(RunTest, ExportsEveryRecordByteForByte) {
  // Case changes, a missing extension and a leading ./ all find the file, but none is exactly
  // "adresati.db", so the active-only filter stays off.
  for (const char* name : {"Adresati.db", "ADRESATI.DB", "adresati", "./adresati.db"}) {
    const RunResult r = RunMerivan({dir_.path(), name, dir_ / "out.txt"});
    EXPECT_EQ(r.exitStatus, 0) << name << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(dir_ / "out.txt"), Expected(table_, false)) << name;
  }
}

TEST_F(RunTest, ActiveOnlyForAdresatiDb) {
  // Only this exact name turns the active-only filter on.
  const RunResult r = RunMerivan({dir_.path(), "adresati.db", dir_ / "out.txt"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), Expected(table_, true));
}

TEST_F(RunTest, EmptyArgumentsAreDroppedAndPathsKeepBlanks) {
  ASSERT_EQ(mkdir((dir_ / "my tables").c_str(), 0755), 0);
  WriteAddresses(dir_ / "my tables/ADRESATI.DB", table_);
  // The empty arguments are dropped at every position, leaving three. The blanks in the directory
  // and output names are kept, and "adresati.db" finds the file stored as ADRESATI.DB.
  const RunResult r = RunMerivan({"", dir_ / "my tables", "", "adresati.db", dir_ / "out put.txt", ""});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "out put.txt"), Expected(table_, true));
}

TEST_F(RunTest, DatabaseFromTheCurrentDirectoryAndTableWithADirectory) {
  ASSERT_EQ(mkdir((dir_ / "sub").c_str(), 0755), 0);
  WriteAddresses(dir_ / "sub/adresati.db", table_);
  const RunResult r = RunMerivan({dir_.path(), "sub/adresati.db", dir_ / "out.txt"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), Expected(table_, false));  // not exactly "adresati.db"
}

TEST_F(RunTest, ExistingOutputIsReplaced) {
  // The old content is far longer than the export, so the equality below shows that the file is
  // truncated, not overwritten in place.
  std::ofstream(dir_ / "out.txt") << std::string(100000, 'o');
  EXPECT_EQ(RunMerivan({dir_.path(), "adresati.db", dir_ / "out.txt"}).exitStatus, 0);
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), Expected(table_, true));
}

TEST_F(RunTest, FailuresAndWhatTheyLeave) {
  WriteAddresses(dir_ / "lidi.db", table_);
  PxLayout noAktivni;
  noAktivni.fields = {{"Jmeno", PxType::Alpha, 10}};
  ASSERT_EQ(mkdir((dir_ / "other").c_str(), 0755), 0);
  WriteParadoxTable(dir_ / "other/adresati.db", noAktivni, {{PxText("a")}});
  struct Case {
    std::string database, table, output, message;
    bool leavesEmptyFile;
  } cases[] = {
      {dir_.path(), "missing.db", dir_ / "out.txt", "Table does not exist.\r\nTable: " + dir_.path() + "/missing.db",
       true},
      {dir_ / "none", "adresati.db", dir_ / "out.txt", "Directory does not exist.\r\nDirectory: " + dir_.path() + "/none",
       true},
      {"DBDEMOS", "adresati.db", dir_ / "out.txt", "Unknown database alias: DBDEMOS", true},
      {dir_ / "other", "adresati.db", dir_ / "out.txt", "ADR: Field 'Aktivni' not found", true},
      {dir_.path(), "adresati.db", dir_ / "nowhere/out.txt", "Invalid filename", false},
      {dir_.path(), "adresati.db", dir_.path(), "File access denied", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a file holding "old", whatever the previous case left.
    unlink((dir_ / "out.txt").c_str());
    std::ofstream(dir_ / "out.txt") << "old";
    const RunResult r = RunMerivan({c.database, c.table, c.output});
    EXPECT_EQ(r.exitStatus, 255) << c.message;
    EXPECT_EQ(r.err, Failure(c.table, c.message));
    EXPECT_EQ(ReadFile(dir_ / "out.txt"), c.leavesEmptyFile ? "" : "old") << c.message;
  }
  // A failed run must not create the missing directory of its output path.
  EXPECT_FALSE(FileExists(dir_ / "nowhere"));
}

TEST_F(RunTest, FullDiskEndsWithIoError112) {
  // Writing to /dev/full fails for lack of space; the test is skipped where the device is absent
  // or not writable.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const RunResult r = RunMerivan({dir_.path(), "adresati.db", "/dev/full"});
  EXPECT_EQ(r.exitStatus, 255);
  EXPECT_EQ(r.err, Failure("adresati.db", "I/O error 112"));
}

TEST_F(RunTest, OutputLockedByAnotherWriter) {
  const std::string out = dir_ / "out.txt";
  std::ofstream(out) << "kept";
  const int fd = open(out.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // With l_start and l_len zero the write lock covers the whole file; fd stays open, and so
  // locked, until the run has ended.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  const RunResult r = RunMerivan({dir_.path(), "adresati.db", out});
  close(fd);
  EXPECT_EQ(r.exitStatus, 255);
  EXPECT_EQ(r.err, Failure("adresati.db", "I/O error 32"));
  EXPECT_EQ(ReadFile(out), "kept");
}

TEST_F(RunTest, LongArgumentsAreKeptWhole) {
  // Far beyond 256 characters: the name is not cut, so the table is not found under a shorter one.
  const std::string name = std::string(300, 'n') + ".db";
  const RunResult r = RunMerivan({dir_.path(), name, dir_ / "out.txt"});
  EXPECT_EQ(r.exitStatus, 255);
  EXPECT_EQ(r.err, Failure(name, "Table does not exist.\r\nTable: " + dir_.path() + "/" + name));
}

// Forms that real tables hold, each in a table of its own written with them
// and exported byte for byte.
struct RealForm {
  const char* table;
  PxLayout layout;
  std::vector<std::vector<PxValue>> records;
  std::string expected;
};

// Appends part until the length is reached, then cuts; e.g. ("poznamka ", 208) gives 23 whole
// copies (207 characters) and then "p".
std::string Repeated(const std::string& part, size_t length) {
  std::string s;
  while (s.size() < length) s += part;
  s.resize(length);
  return s;
}

TEST(RealForms, ExportByteForByte) {
  // 336 is 21 × 16 and 208 is 13 × 16, so each value fills its last 16-byte paragraph exactly.
  const std::string full336 = Repeated("0123456789abcdef", 336), full208 = Repeated("poznamka ", 208);
  PxLayout memos;
  memos.codePage = 852;
  memos.fields = {{"Id", PxType::Short}, {"Pozn", PxType::Memo, 10}};
  PxLayout bcd;
  bcd.fields = {{"Id", PxType::Short}, {"Castka", PxType::Bcd, 2}};
  const RealForm forms[] = {
      // Small values whose last paragraph is full: their slots say 16 bytes used in it.
      {"poznamky.db", memos, {{PxInt(1), PxText(full336)}, {PxInt(2), PxText(full208)}, {PxInt(3), PxText("x")}},
       "Id;Pozn\r\n1;" + full336 + "\r\n2;" + full208 + "\r\n3;x\r\n"},
      // A BCD value of 06 and 16 zero bytes (no sign, no digit) is a null; C2 and zeros is 0.00.
      {"bcd.db", bcd,
       {{PxNull(), PxRaw{"\x06" + std::string(16, '\0')}}, {PxInt(2), PxText("12.50")},
        {PxInt(3), PxRaw{"\xC2" + std::string(16, '\0')}}},
       "Id;Castka\r\n;\r\n2;12,5\r\n3;0\r\n"},
  };
  TempDir dir;
  for (const RealForm& f : forms) {
    WriteParadoxTable(dir / f.table, f.layout, f.records);
    const RunResult r = RunMerivan({dir.path(), f.table, dir / "out.txt"});
    EXPECT_EQ(r.exitStatus, 0) << f.table << ": " << r.err;
    EXPECT_EQ(ReadFile(dir / "out.txt"), f.expected) << f.table;
  }
  // The slots as real files write them: 21 and 13 paragraphs, 16 bytes used in the last.
  const std::string mb = ReadFile(ParadoxWriter::BlobPath(dir / "poznamky.db"));
  // The checks below read bytes up to offset 4096 + 21, so the file must hold at least 4096 + 22.
  ASSERT_GE(mb.size(), 4096u + 22);
  // 0x15 is 21 and 0x10 is 16: the first slot's paragraph count and the bytes used in its last
  // paragraph.
  EXPECT_EQ(mb.substr(4096 + 12 + 1, 1) + mb.substr(4096 + 12 + 4, 1), "\x15\x10");
  // 0x0d is 13, the second slot's paragraph count, with 16 bytes used in the last paragraph again.
  EXPECT_EQ(mb.substr(4096 + 17 + 1, 1) + mb.substr(4096 + 17 + 4, 1), "\x0d\x10");
}

TEST(Sample, ExportsTheBundledAddressTable) {
  TempDir dir;
  // Runs on the sample table shipped in the source tree, not on a fixture written by the test.
  const RunResult r = RunMerivan({std::string(MERIVAN_SOURCE_DIR) + "/samples", "adresati.db", dir / "out.txt"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const std::string out = ReadFile(dir / "out.txt");
  EXPECT_EQ(out.substr(0, out.find("\r\n")), "Jmeno;Prijmeni;Ulice;Mesto;Narozen;Kredit;Aktivni;Poznamka");
  EXPECT_NE(out.find(Ansi("\"Jiří\";\"Dvořák\";\"Náměstí Míru 12\";\"Praha 2\";14.3.1965;1250,5;True;")),
            std::string::npos);
  // Božena's record is inactive, so under the filter her name appears nowhere in the output.
  EXPECT_EQ(out.find(Ansi("Božena")), std::string::npos);  // not active
}

}  // namespace
}  // namespace merivan::e2e
