// Positioned reads of table files, and the files that cannot be tables.
#include "merivan/platform/engine/common/read_only_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/common/table_files.h"
#include "tests/support/temp_dir.h"

namespace merivan::engine {
namespace {

std::string FailureOf(const std::string& path) {
  try {
    ReadOnlyFile file(path);
  } catch (const EngineError& e) {
    return e.what();
  }
  return "<opened>";
}

// The file on the disk and its bytes held in memory read alike.
TEST(ReadOnlyFile, ReadsAtOffsetsAndShortOnlyAtTheEnd) {
  const testing::TempDir dir;
  const std::string bytes = "0123456789";
  std::ofstream(dir / "t.db", std::ios::binary) << bytes;
  MemoryFiles memory;
  memory.Add(dir / "t.db", bytes);
  for (const TableFiles* files : {&DiskFiles(), static_cast<const TableFiles*>(&memory)}) {
    SCOPED_TRACE(files == &memory ? "memory" : "disk");
    const ReadOnlyFile file = files->Open(dir / "t.db");
    EXPECT_EQ(file.Size(), 10u);
    uint8_t buf[8] = {};
    EXPECT_EQ(file.ReadAt(6, 8, buf), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "6789");
    EXPECT_EQ(file.ReadAt(10, 8, buf), 0u);
    EXPECT_EQ(file.ReadAt(1000, 8, buf), 0u);
    file.ReadExactly(2, 3, buf, "Cut short.");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "234");
    try {
      file.ReadExactly(8, 3, buf, "The table file ends inside a record.");
      FAIL() << "a short read passed";
    } catch (const EngineError& e) {
      EXPECT_EQ(std::string(e.what()), "The table file ends inside a record.\r\nFile: " + dir / "t.db");
    }
  }
}

// Files beside a table are found ignoring case, the exact name first, and a
// missing one fails naming it, in memory as on the disk.
TEST(MemoryFiles, FindBesideAndOpenAsTheDiskDoes) {
  const testing::TempDir dir;
  MemoryFiles memory;
  for (const char* name : {"A.DB", "a.Mb", "a.MB", "b.db"}) {
    std::ofstream(dir / name) << "x";
    memory.Add(dir / name, "x");
  }
  for (const TableFiles* files : {&DiskFiles(), static_cast<const TableFiles*>(&memory)}) {
    SCOPED_TRACE(files == &memory ? "memory" : "disk");
    EXPECT_EQ(files->FindBeside(dir / "A.DB", ".MB"), dir / "a.MB");
    EXPECT_EQ(files->FindBeside(dir / "A.DB", ".mb"), dir / "a.MB");
    EXPECT_EQ(files->FindBeside(dir / "b.db", ".mb"), std::nullopt);
    try {
      files->Open(dir / "c.db");
      FAIL() << "a missing file opened";
    } catch (const EngineError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open the file: No such file or directory.\r\nFile: " + dir / "c.db");
    }
  }
}

// A FIFO would block the open until some writer came; folders and missing
// files fail too, each naming the file.
TEST(ReadOnlyFile, WhatIsNoRegularFileFails) {
  const testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo.db").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.db");
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"fifo.db", "Not a regular file."}, Case{"folder.db", "Not a regular file."},
                        Case{"missing.db", "Cannot open the file: No such file or directory."}})
    EXPECT_EQ(FailureOf(dir / c.name), std::string(c.message) + "\r\nFile: " + dir / c.name);
}

}  // namespace
}  // namespace merivan::engine
