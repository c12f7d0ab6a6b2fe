/*
 * Supplies the two sources a reader can take a table's files from. DiskFiles returns one static
 * instance that opens paths on the disk and leaves the case-insensitive search for a neighbour to
 * the platform. MemoryFiles serves only bytes added under exact paths. It looks for a neighbour
 * first by its exact name, then by a name in the same folder that differs only in ASCII case.
 */
#include "merivan/platform/engine/common/table_files.h"

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/files/find_file.h"
#include "merivan/platform/locale/ascii_text.h"

namespace merivan::engine {

namespace {

class DiskTableFiles final : public TableFiles {
 public:
  ReadOnlyFile Open(const std::string& path) const override { return ReadOnlyFile(path); }
  std::optional<std::string> FindBeside(const std::string& path, const std::string& extension) const override {
    return platform::FindBesideIgnoringCase(path, extension);
  }
};

}  // namespace

const TableFiles& DiskFiles() {
  // A function-local static is built once, even under concurrent first calls, and lives until
  // exit, so the returned reference stays valid.
  static const DiskTableFiles files;
  return files;
}

ReadOnlyFile MemoryFiles::Open(const std::string& path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) ThrowEngineError("Cannot open the file: No such file or directory.", path);
  return ReadOnlyFile(path, found->second);
}

std::optional<std::string> MemoryFiles::FindBeside(const std::string& path, const std::string& extension) const {
  const std::string wanted = platform::ReplaceExtension(path, extension);
  if (files_.count(wanted)) return wanted;
  // The folder as it is, the name ignoring case.
  const size_t name = wanted.find_last_of('/') + 1;
  // When several names match, the first in byte order is returned.
  for (const auto& file : files_) {
    const std::string_view path = file.first;
    if (path.size() == wanted.size() && path.compare(0, name, wanted, 0, name) == 0 &&
        platform::EqualsIgnoringAsciiCase(path.substr(name), std::string_view(wanted).substr(name)))
      return file.first;
  }
  return std::nullopt;
}

}  // namespace merivan::engine
