// Each stored column type of each family, read from tables we write.
#include <gtest/gtest.h>

#include "merivan/platform/engine/dbase/dbase_table.h"
#include "merivan/platform/engine/dbase/test_dbase_values.h"
#include "tests/fixtures/dbase_writer.h"
#include "tests/support/record_copies.h"
#include "tests/support/temp_dir.h"

namespace merivan::engine {
namespace {

using fixtures::DbaseColumn;
using fixtures::DbaseTableLayout;
using fixtures::DbaseWriter;
using dbase_test::Day;
using merivan::testing::TempDir;
using dbase_test::ValueText;

// One single-column table with one record: what is stored, and the field type and value text the
// driver must give back.
struct TypeCase {
  const char* what;
  // The header's version byte. The two C binary cases show that the same column can read as
  // another type under another version.
  uint8_t version;
  DbaseColumn column;
  // Padded by the writer to the column length; an empty string reads back as blanks, as the C of
  // blanks case shows.
  std::string stored;
  ColumnKind type;
  // In ValueText's form, so "<null>" stands for ReadField returning false.
  std::string text;
};

// Milliseconds from day 0 to `ms` into day `day`, worked in int64 because day counts times
// 86400000 pass the int32 range. For example, Ms(1, 1000) is 86401000.
std::string Ms(int32_t day, int64_t ms) { return std::to_string(static_cast<int64_t>(day) * 86400000 + ms); }

TEST(DbaseTypes, EachStoredTypeGivesItsFieldTypeAndValue) {
  // On ValueText's day scale: the T case stores it plus 1721425, and the @ case stores it times
  // 86400000 plus milliseconds.
  const int32_t march5 = 730914;  // 5 March 2002
  // N widths set the integer kind: 4 digits give a smallint, 5 to 9 an integer, 10 a float, and
  // decimals a float. Unparseable numbers, dates and logicals come back null rather than throwing.
  const TypeCase cases[] = {
      {"C keeps its blanks", 0x03, {"NAME", 'C', 8}, "Smith", ColumnKind::kString, "Smith   "},
      {"C of blanks", 0x03, {"NAME", 'C', 3}, "", ColumnKind::kString, "   "},
      {"C binary (Visual FoxPro)", 0x30, {"BIN", 'C', 3, 0, 0x04}, "\xE3\xEC", ColumnKind::kBytes, "\xE3\xEC "},
      {"C with the binary flag outside Visual FoxPro", 0xF5, {"BIN", 'C', 3, 0, 0x04}, "ab", ColumnKind::kString, "ab "},
      {"N 4 smallint", 0x03, {"N", 'N', 4}, " -12", ColumnKind::kSmallint, "-12"},
      {"N 4 largest", 0x03, {"N", 'N', 4}, "9999", ColumnKind::kSmallint, "9999"},
      {"N 5 integer", 0x03, {"N", 'N', 5}, "-1234", ColumnKind::kInteger, "-1234"},
      {"N 9 integer", 0x03, {"N", 'N', 9}, "123456789", ColumnKind::kInteger, "123456789"},
      {"N 10 float", 0x03, {"N", 'N', 10}, "1234567890", ColumnKind::kFloat, "1234567890"},
      {"N decimals", 0x03, {"N", 'N', 8, 2}, "  -12.50", ColumnKind::kFloat, "-12.5"},
      {"N plus sign", 0x03, {"N", 'N', 8, 2}, "   +3.25", ColumnKind::kFloat, "3.25"},
      {"N blank is null", 0x03, {"N", 'N', 6}, "", ColumnKind::kInteger, "<null>"},
      {"N overflow marks are null", 0x03, {"N", 'N', 4}, "****", ColumnKind::kSmallint, "<null>"},
      {"N letters are null", 0x03, {"N", 'N', 10, 2}, "   12a.00", ColumnKind::kFloat, "<null>"},
      {"N fraction in an integer column is null", 0x03, {"N", 'N', 5}, "  1.5", ColumnKind::kInteger, "<null>"},
      {"N two signs are null", 0x03, {"N", 'N', 5}, " --15", ColumnKind::kInteger, "<null>"},
      {"N zero with blanks up to the point", 0x03, {"N", 'N', 5}, "0   .", ColumnKind::kInteger, "0"},
      {"N zero with blanks up to the fraction", 0x03, {"N", 'N', 7, 2}, "00  .50", ColumnKind::kFloat, "0.5"},
      {"N blanks inside other digits are null", 0x03, {"N", 'N', 6, 1}, "1  2.5", ColumnKind::kFloat, "<null>"},
      {"N thousands with a point", 0x03, {"N", 'N', 10, 2}, "  1,200.00", ColumnKind::kFloat, "1200"},
      {"N thousands negative", 0x03, {"N", 'N', 14, 2}, " -1,234,567.5", ColumnKind::kFloat, "-1234567.5"},
      {"N thousands without decimals", 0x03, {"N", 'N', 9}, "1,234,567", ColumnKind::kInteger, "1234567"},
      {"N comma in a column with decimals is null", 0x03, {"N", 'N', 8, 3}, "   1,200", ColumnKind::kFloat, "<null>"},
      {"N decimal comma is null", 0x03, {"N", 'N', 5, 1}, "  1,5", ColumnKind::kFloat, "<null>"},
      {"N groups not of three are null", 0x03, {"N", 'N', 8, 2}, "12,00.00", ColumnKind::kFloat, "<null>"},
      {"N group of four is null", 0x03, {"N", 'N', 9, 2}, "1,2000.00", ColumnKind::kFloat, "<null>"},
      {"N comma after a first group of 0 is null", 0x03, {"N", 'N', 7}, "  0,500", ColumnKind::kInteger, "<null>"},
      {"N comma after a first group of 0 with a point is null", 0x03, {"N", 'N', 10, 2}, " -0,500.25", ColumnKind::kFloat,
       "<null>"},
      {"F", 0x04, {"F", 'F', 10, 3}, "     3.125", ColumnKind::kFloat, "3.125"},
      {"F without decimals", 0x04, {"F", 'F', 3}, "  7", ColumnKind::kFloat, "7"},
      {"D", 0x03, {"D", 'D', 8}, "20020305", ColumnKind::kDate, Day(2002, 3, 5)},
      {"D first day", 0x03, {"D", 'D', 8}, "00010101", ColumnKind::kDate, "1"},
      {"D blank is null", 0x03, {"D", 'D', 8}, "", ColumnKind::kDate, "<null>"},
      {"D zeros are null", 0x03, {"D", 'D', 8}, "00000000", ColumnKind::kDate, "<null>"},
      {"D month 13 is null", 0x03, {"D", 'D', 8}, "20021305", ColumnKind::kDate, "<null>"},
      {"D 29 February of 1900 is null", 0x03, {"D", 'D', 8}, "19000229", ColumnKind::kDate, "<null>"},
      {"D 29 February of 2000", 0x03, {"D", 'D', 8}, "20000229", ColumnKind::kDate, Day(2000, 2, 29)},
      {"L T", 0x03, {"L", 'L', 1}, "T", ColumnKind::kBoolean, "T"},
      {"L y", 0x03, {"L", 'L', 1}, "y", ColumnKind::kBoolean, "T"},
      {"L N", 0x03, {"L", 'L', 1}, "N", ColumnKind::kBoolean, "F"},
      {"L f", 0x03, {"L", 'L', 1}, "f", ColumnKind::kBoolean, "F"},
      {"L ? is null", 0x03, {"L", 'L', 1}, "?", ColumnKind::kBoolean, "<null>"},
      {"L blank is null", 0x03, {"L", 'L', 1}, " ", ColumnKind::kBoolean, "<null>"},
      {"I Visual FoxPro", 0x30, {"I", 'I', 4}, fixtures::DbaseLe32(static_cast<uint32_t>(-5)), ColumnKind::kInteger, "-5"},
      {"I level 7", 0x8C, {"I", 'I', 4}, fixtures::DbaseFlipped32(-5), ColumnKind::kInteger, "-5"},
      {"I level 7 zero bytes are null", 0x8C, {"I", 'I', 4}, std::string(4, '\0'), ColumnKind::kInteger, "<null>"},
      {"+ level 7", 0x8C, {"A", '+', 4}, fixtures::DbaseFlipped32(7), ColumnKind::kAutoInc, "7"},
      {"Y", 0x30, {"Y", 'Y', 8, 4}, fixtures::DbaseLe64(125000), ColumnKind::kCurrency, "12.5"},
      {"Y negative", 0x31, {"Y", 'Y', 8, 4}, fixtures::DbaseLe64(static_cast<uint64_t>(-1)), ColumnKind::kCurrency, "-0.0001"},
      {"B Visual FoxPro double", 0x30, {"B", 'B', 8}, fixtures::DbaseLeDouble(2.5), ColumnKind::kFloat, "2.5"},
      {"T", 0x30, {"T", 'T', 8}, fixtures::DbaseVfpDateTime(march5 + 1721425, 50709000), ColumnKind::kDateTime,
       Ms(march5, 50709000)},
      {"T empty is null", 0x30, {"T", 'T', 8}, std::string(8, '\0'), ColumnKind::kDateTime, "<null>"},
      {"O", 0x8C, {"O", 'O', 8}, fixtures::DbaseFlippedDouble(-2.25), ColumnKind::kFloat, "-2.25"},
      {"O positive", 0x8C, {"O", 'O', 8}, fixtures::DbaseFlippedDouble(1e300), ColumnKind::kFloat, "1e+300"},
      {"O zero bytes are null", 0x8C, {"O", 'O', 8}, std::string(8, '\0'), ColumnKind::kFloat, "<null>"},
      {"@", 0x8C, {"TS", '@', 8}, fixtures::DbaseBeDouble(730914.0 * 86400000 + 1000), ColumnKind::kDateTime,
       Ms(march5, 1000)},
      {"@ of a real table: 1 January 1800 1:01:01", 0x04, {"TS", '@', 8}, "\x42\xC9\xD1\x04\x5F\x8E\x64\x00",
       ColumnKind::kDateTime, Ms(657072, 3661000)},
      {"@ zero bytes are null", 0x04, {"TS", '@', 8}, std::string(8, '\0'), ColumnKind::kDateTime, "<null>"},
      {"V full length", 0x32, {"V", 'V', 5}, "abcde", ColumnKind::kString, "abcde"},
      {"Q full length", 0x32, {"Q", 'Q', 3}, std::string("x\0y", 3), ColumnKind::kVarBytes, std::string("x\0y", 3)},
  };
  // Removed with its files when the test ends.
  TempDir dir;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    DbaseTableLayout layout;
    layout.version = c.version;
    layout.columns = {c.column};
    DbaseWriter w(layout);
    w.AddRecord({c.stored});
    // Each case writes over the same file; the previous table was closed when its pointer left
    // scope.
    const std::string path = (dir / "t.dbf");
    w.Write(path);
    std::unique_ptr<TableDriver> t = OpenDbaseTable(path);
    ASSERT_EQ(t->Fields().size(), 1u);
    EXPECT_EQ(t->Fields()[0].name, c.column.name);
    EXPECT_EQ(t->Fields()[0].type, c.type);
    // Size is checked only for the kinds whose size is the column's byte length.
    if (c.type == ColumnKind::kString || c.type == ColumnKind::kBytes || c.type == ColumnKind::kVarBytes) {
      EXPECT_EQ(t->Fields()[0].size, static_cast<int>(c.column.length));
    }
    // Exactly one live record: the second Next must report the end.
    ASSERT_TRUE(t->Next());
    EXPECT_EQ(ValueText(*t, 0), c.text);
    EXPECT_FALSE(t->Next());
  }
}

TEST(DbaseTypes, MemoColumnsOfEachFamilyGiveTheirBlobTypes) {
  struct Case {
    uint8_t version;
    char letter;
    uint32_t length;
    ColumnKind type;
  };
  // The memo column length is 10 in the 0x83, 0x8B, 0x8C and 0xF5 tables and 4 in the 0x30 and
  // 0x31 ones, and AddMemo is given that length for the reference it returns.
  const Case cases[] = {
      {0x83, 'M', 10, ColumnKind::kMemo},     {0x8B, 'M', 10, ColumnKind::kMemo},    {0x8B, 'B', 10, ColumnKind::kBlob},
      {0x8B, 'G', 10, ColumnKind::kDbaseOle}, {0x8C, 'G', 10, ColumnKind::kDbaseOle}, {0xF5, 'M', 10, ColumnKind::kMemo},
      {0xF5, 'G', 10, ColumnKind::kDbaseOle}, {0x30, 'M', 4, ColumnKind::kMemo},     {0x30, 'G', 4, ColumnKind::kDbaseOle},
      {0x31, 'W', 4, ColumnKind::kBlob},      {0x30, 'P', 4, ColumnKind::kGraphic},
  };
  TempDir dir;
  // The explicit length of 21 keeps the NUL and everything after it. The value must come back byte
  // for byte, so neither conversion nor the NUL may cut it.
  const std::string value("bytes\0\x01\xFF of a value\r\n", 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.letter);
    DbaseTableLayout layout;
    layout.version = c.version;
    layout.columns = {{"K", 'C', 2}, {"V", c.letter, c.length}};
    DbaseWriter w(layout);
    w.AddRecord({"a", w.AddMemo(value, c.length)});
    // A blank memo reference must read as an empty value, checked through BlobSize below.
    w.AddRecord({"b", ""});
    w.Write(dir / "m.dbf");
    std::unique_ptr<TableDriver> t = OpenDbaseTable(dir / "m.dbf");
    ASSERT_EQ(t->Fields().size(), 2u);
    EXPECT_EQ(t->Fields()[1].type, c.type);
    ASSERT_TRUE(t->Next());
    // For blob kinds, ValueText reads the whole value through BlobSize and ReadBlob.
    EXPECT_EQ(ValueText(*t, 1), value);
    ASSERT_TRUE(t->Next());
    EXPECT_EQ(t->BlobSize(1), 0u);
  }
}

TEST(DbaseTypes, ColumnsOfUnknownTypeAreLeftOut) {
  TempDir dir;
  DbaseTableLayout layout;
  layout.columns = {{"A", 'C', 2}, {"ODD", 'X', 3}, {"B", 'N', 2}};
  DbaseWriter w(layout);
  w.AddRecord({"ab", "xyz", "12"});
  w.Write(dir / "x.dbf");
  std::unique_ptr<TableDriver> t = OpenDbaseTable(dir / "x.dbf");
  // ODD is left out, so B becomes field 1 while its bytes still follow ODD's in the record.
  ASSERT_EQ(t->Fields().size(), 2u);
  EXPECT_EQ(t->Fields()[1].name, "B");
  ASSERT_TRUE(t->Next());
  EXPECT_EQ(ValueText(*t, 0), "ab");
  EXPECT_EQ(ValueText(*t, 1), "12");
}

// Visual FoxPro keeps nulls and the length of short V / Q values in the
// bits of _NullFlags, one per V / Q column and one per nullable column.
TEST(DbaseTypes, NullFlagsMakeNullableFieldsNullAndShortenVarFields) {
  TempDir dir;
  DbaseTableLayout layout;
  layout.version = 0x32;
  // The fifth member is the column flags. The 2 on NAME, CODE and PRICE marks them nullable,
  // giving the bit order listed below.
  layout.columns = {{"NAME", 'V', 6, 0, 2}, {"CODE", 'I', 4, 0, 2}, {"PLAIN", 'C', 3}, {"BIN", 'Q', 4},
                  {"PRICE", 'Y', 8, 4, 2}, {"_NullFlags", '0', 1, 0, 5}};
  DbaseWriter w(layout);
  // Bits: 0 NAME shorter, 1 NAME null, 2 CODE null, 3 BIN shorter, 4 PRICE null.
  w.AddRecord({std::string("abzz\0\x02", 6), fixtures::DbaseLe32(9), "xyz", std::string("\x07\0\0\x01", 4),
               fixtures::DbaseLe64(10000), std::string(1, char(0x01 | 0x08))});
  // Bits 1, 2 and 4 make NAME, CODE and PRICE null. PLAIN reads as its three blanks, and the empty
  // BIN reads back as four NUL bytes.
  w.AddRecord({"", fixtures::DbaseLe32(9), "", "", fixtures::DbaseLe64(10000), std::string(1, char(0x02 | 0x04 | 0x10))});
  // No flag is set, so V and Q keep their full lengths.
  w.AddRecord({"abcdef", fixtures::DbaseLe32(3), "q", "wxyz", fixtures::DbaseLe64(20000), std::string(1, '\0')});
  // A NUL in a character value ends its text.
  w.AddRecord({std::string("a\0cdef", 6), fixtures::DbaseLe32(4), std::string("r\0t", 3), "wxyz",
               fixtures::DbaseLe64(20000), std::string(1, '\0')});
  w.Write(dir / "n.dbf");
  std::unique_ptr<TableDriver> t = OpenDbaseTable(dir / "n.dbf");
  ASSERT_EQ(t->Fields().size(), 5u);  // _NullFlags is no field
  const auto rows = dbase_test::ReadAll(*t);
  // In the first row, NAME's last byte 2 leaves "ab", BIN's last byte 1 leaves "\x07", and 10000
  // at four decimals reads as 1. In the fourth row, text ends at the NUL, giving "a" and "r". C
  // keeps its trailing blanks ("q  ").
  const std::vector<std::vector<std::string>> want = {
      {"ab", "9", "xyz", "\x07", "1"},
      {"<null>", "<null>", "   ", std::string(4, '\0'), "<null>"},
      {"abcdef", "3", "q  ", "wxyz", "2"},
      {"a", "4", "r", "wxyz", "2"},
  };
  EXPECT_EQ(rows, want);
  // A fresh table is opened because the first one was read to its end, and the result is compared
  // with 4, the number of records.
  EXPECT_EQ(merivan::testing::ExpectCopiesReadAsTheTable(*OpenDbaseTable(dir / "n.dbf")), 4u);
}

// A C column of 300 bytes is longer than one length byte can hold.
TEST(DbaseTypes, LongFoxProCharacterColumnsUseTheDecimalsByte) {
  TempDir dir;
  DbaseTableLayout layout;
  layout.version = 0xF5;
  layout.columns = {{"LONG", 'C', 300}};
  DbaseWriter w(layout);
  w.AddRecord({std::string(300, 'z')});
  w.Write(dir / "l.dbf");
  std::unique_ptr<TableDriver> t = OpenDbaseTable(dir / "l.dbf");
  ASSERT_EQ(t->Fields().size(), 1u);
  // The whole 300 bytes must be kept, not the length taken modulo 256.
  EXPECT_EQ(t->Fields()[0].size, 300);
  ASSERT_TRUE(t->Next());
  EXPECT_EQ(ValueText(*t, 0), std::string(300, 'z'));
}

}  // namespace
}  // namespace merivan::engine
