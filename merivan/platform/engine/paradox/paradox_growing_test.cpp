// A table that another program appends records to while we read it: the
// records it held when we opened it are read, the appended ones are left for
// the next reader, and nothing fails as damaged.
#include <gtest/gtest.h>

#include <fstream>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/paradox/paradox_table.h"
#include "merivan/platform/engine/paradox/test_paradox_tables.h"
#include "tests/fixtures/paradox_writer.h"

namespace merivan::engine {
namespace {

using namespace fixtures;
using namespace paradox_test;

// 4 records to a 1 KB block: more blocks than the reader holds at once, so
// it reads the last ones after the writer has been at them.
constexpr int kPerBlock = 4;

// The bytes of the table holding the first `count` records.
std::string TableOf(const std::string& dir, int count, const std::string& password) {
  PxLayout layout;
  layout.blockSizeKb = 1;
  layout.recordsPerBlock = kPerBlock;
  layout.password = password;
  layout.fields = {{"Id", PxType::Long}, {"Jmeno", PxType::Alpha, 12}};
  std::vector<std::vector<PxValue>> records;
  for (int i = 1; i <= count; ++i) records.push_back({PxInt(i), PxText("jmeno " + std::to_string(i))});
  const std::string path = dir + "/t" + std::to_string(count) + ".db";
  WriteParadoxTable(path, layout, records);
  return ReadFile(path);
}

// What a program that appends records does to the file at `path`: its data
// blocks first (the last one filled further, new ones at the end), then the
// header with the new count.
void Append(const std::string& path, const std::string& after) {
  const size_t headerSize = static_cast<uint8_t>(after[2]) | static_cast<size_t>(static_cast<uint8_t>(after[3])) << 8;
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(headerSize));
  file.write(after.data() + headerSize, static_cast<std::streamsize>(after.size() - headerSize));
  file.flush();
  file.seekp(0);
  file.write(after.data(), static_cast<std::streamsize>(headerSize));
}

TEST(ParadoxGrowing, RecordsAppendedWhileReadingAreLeftForTheNextReader) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/roste.db";
  struct Case {
    int before, after;
    const char* what;
  };
  // 1030 records fill 257 blocks and half of the 258th, 1032 fill 258.
  for (const std::string password : {"", "Heslo123"}) {
    for (const Case& c : {Case{1030, 1031, "into the last block"}, Case{1030, 1032, "filling the last block"},
                          Case{1030, 1033, "into a new block"}, Case{1032, 1033, "after a full block"},
                          Case{1030, 1430, "into many new blocks"}}) {
      SCOPED_TRACE(std::string(c.what) + (password.empty() ? "" : ", protected"));
      merivan::testing::WriteFile(path, TableOf(dir, c.before, password));
      const std::string after = TableOf(dir, c.after, password);
      std::unique_ptr<TableDriver> table = OpenParadoxTable(path, {password});
      int read = 0;
      try {
        for (; table->Next(); ++read) {
          if (read == 5) Append(path, after);
          ASSERT_EQ(Render(*table, 0), std::to_string(read + 1));
        }
      } catch (const EngineError& e) {
        ADD_FAILURE() << e.what();
      }
      EXPECT_EQ(read, c.before);
      EXPECT_EQ(ReadAll(*OpenParadoxTable(path, {password})).size(), static_cast<size_t>(c.after));
    }
  }
}

}  // namespace
}  // namespace merivan::engine
