#pragma once
// Where a reader takes the files of a table from: the table file itself and
// the files beside it (blobs, memos). The readers reach every file through
// one of these, so a table can come from the disk or from bytes in memory.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "merivan/platform/engine/common/read_only_file.h"

namespace merivan::engine {

class TableFiles {
 public:
  virtual ~TableFiles() = default;
  // Fails as ReadOnlyFile does for a file that cannot be opened.
  virtual ReadOnlyFile Open(const std::string& path) const = 0;
  // The file beside `path` with its extension replaced by `extension`,
  // found ignoring case as platform::FindBesideIgnoringCase finds it;
  // nullopt when there is none.
  virtual std::optional<std::string> FindBeside(const std::string& path, const std::string& extension) const = 0;
};

// The files on the disk.
const TableFiles& DiskFiles();

// Files held in memory under the paths they are added with.
class MemoryFiles final : public TableFiles {
 public:
  // `bytes` must outlive every file opened from them.
  void Add(std::string path, std::string_view bytes) { files_[std::move(path)] = bytes; }

  // A path never added fails as a missing file on the disk does.
  ReadOnlyFile Open(const std::string& path) const override;
  std::optional<std::string> FindBeside(const std::string& path, const std::string& extension) const override;

 private:
  std::map<std::string, std::string_view> files_;  // in byte order, as the disk's ties are broken
};

}  // namespace merivan::engine
