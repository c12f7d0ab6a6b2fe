#include "merivan/platform/files/find_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "merivan/platform/locale/ascii_text.h"

namespace merivan::platform {

namespace {
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
}  // namespace

FolderNotListed::FolderNotListed(const std::string& folder, const std::string& name, int error)
    : std::runtime_error("The folder " + folder + " cannot be listed to find " + name + " in it: " +
                         std::strerror(error) + ".") {}

std::optional<std::string> FindFileIgnoringCase(const std::string& directory, const std::string& name) {
  const std::string dir = directory.empty() ? "." : directory;
  const std::string exact = dir + "/" + name;
  struct stat st;
  if (stat(exact.c_str(), &st) == 0) return exact;
  std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
  if (!d) {
    // Only a folder that is not there holds no file; any other failure
    // (EACCES on a folder of mode 0711, EMFILE) says nothing of the file.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw FolderNotListed(dir, name, error);
  }
  std::optional<std::string> best;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d.get());
    if (!e) {
      const int error = errno;
      if (error != 0) throw FolderNotListed(dir, name, error);
      break;
    }
    if (!EqualsIgnoringAsciiCase(e->d_name, name)) continue;
    if (!best || e->d_name < *best) best = std::string(e->d_name);
  }
  if (!best) return std::nullopt;
  return dir + "/" + *best;
}

std::optional<std::string> FindBesideIgnoringCase(const std::string& path, const std::string& extension) {
  // "t.db" lies in the current folder (no parent: "" means "."), "/t.db" in the root folder.
  const std::filesystem::path table(path);
  return FindFileIgnoringCase(table.parent_path(), ReplaceExtension(table.filename(), extension));
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  return std::filesystem::path(path).replace_extension(extension);
}

}  // namespace merivan::platform
