// libFuzzer target for the Paradox reader. The input is a table file,
// optionally followed by "\n--mb--\n" and the bytes of its .mb file; both
// are handed to the reader from memory and the table is read to the end.
// The password of the protected seeds is given, so that their fuzzed copies
// are decrypted and read too.
#include <cstdint>
#include <string_view>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/common/table_files.h"
#include "merivan/platform/engine/paradox/paradox_table.h"
#include "merivan/platform/engine/read_every_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view marker = "\n--mb--\n";
  const size_t split = input.find(marker);
  merivan::engine::MemoryFiles files;
  files.Add("t.db", input.substr(0, split));
  if (split != std::string_view::npos) files.Add("t.mb", input.substr(split + marker.size()));
  try {
    auto t = merivan::engine::OpenParadoxTable("t.db", {"123"}, files);
    merivan::engine::ReadEveryValue(*t, merivan::engine::ReadPath::kBoth, 100000);
  } catch (const merivan::engine::EngineError&) {
    // A damaged table is reported, which is all we ask.
  }
  return 0;
}
