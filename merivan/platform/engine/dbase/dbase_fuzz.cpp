// libFuzzer target for the dBASE / FoxPro reader. The input is a table file,
// optionally followed by "\n--memo--\n" and the bytes of its memo file; both
// are handed to the reader from memory and the table is read to the end.
#include <cstdint>
#include <string_view>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/common/table_files.h"
#include "merivan/platform/engine/dbase/dbase_table.h"
#include "merivan/platform/engine/read_every_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view marker = "\n--memo--\n";
  const size_t split = input.find(marker);
  merivan::engine::MemoryFiles files;
  files.Add("t.dbf", input.substr(0, split));
  // The reader looks for either memo file name, whatever the version byte says.
  if (split != std::string_view::npos) {
    for (const char* name : {"t.dbt", "t.fpt"}) files.Add(name, input.substr(split + marker.size()));
  }
  try {
    auto t = merivan::engine::OpenDbaseTable("t.dbf", files);
    merivan::engine::ReadEveryValue(*t, merivan::engine::ReadPath::kBoth, 100000);
  } catch (const merivan::engine::EngineError&) {
    // A damaged table is reported, which is all we ask.
  }
  return 0;
}
