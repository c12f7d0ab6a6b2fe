#pragma once
// Tables come from Windows, where file names ignore case; Linux's do not.
#include <optional>
#include <stdexcept>
#include <string>

namespace merivan::platform {

// A folder whose entries could not be read (no right to list it, no file
// descriptor left): the file looked for may well be there. what() names the
// folder, the name looked for and the system's reason.
class FolderNotListed : public std::runtime_error {
 public:
  FolderNotListed(const std::string& folder, const std::string& name, int error);
};

// The path of `name` inside `directory`: the exact name when it exists
// (found without listing the folder), otherwise the one entry whose name
// equals it ignoring ASCII case (the first in byte order when several do).
// nullopt when there is none or the folder does not exist; FolderNotListed
// when the folder is there but cannot be listed.
std::optional<std::string> FindFileIgnoringCase(const std::string& directory, const std::string& name);

// The file beside `path` named as `path` with its extension replaced by
// `extension` (a table's blob, memo or schema file), found ignoring case as
// FindFileIgnoringCase finds it.
std::optional<std::string> FindBesideIgnoringCase(const std::string& path, const std::string& extension);

// `path` with its extension (from the last '.' of the file name) replaced by `extension` (".MB").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

}  // namespace merivan::platform
