#pragma once
#include <memory>
#include <string>

#include "merivan/platform/engine/common/table_files.h"
#include "merivan/platform/engine/table_driver.h"

namespace merivan::engine {

// Opens the dBASE or FoxPro table file at `path` (an existing file, found by the
// caller) for reading; fails with EngineError naming the file. The table's
// files come from `files`, which must outlive the table.
std::unique_ptr<TableDriver> OpenDbaseTable(const std::string& path, const TableFiles& files = DiskFiles());

}  // namespace merivan::engine
