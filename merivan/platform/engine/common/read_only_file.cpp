/*
 * Gives table readers positioned reads over either an open regular file or bytes held in memory.
 * An fd_ of -1 selects the memory form, and both forms return a short count only at the end.
 * ReadExactly builds on ReadAt and turns a short read into an EngineError that carries the
 * caller's sentence and the path.
 */
#include "merivan/platform/engine/common/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "merivan/platform/engine/common/engine_error.h"

namespace merivan::engine {

ReadOnlyFile::ReadOnlyFile(std::string path) : path_(std::move(path)) {
  // O_NONBLOCK: opening a FIFO named like a table must fail below, not wait for a writer.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) ThrowEngineError(std::string("Cannot open the file: ") + std::strerror(errno) + ".", path_);
  struct stat st;
  // A failed fstat and a folder, FIFO or device are treated alike: the descriptor is closed before
  // the throw.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    ThrowEngineError("Not a regular file.", path_);
  }
  size_ = static_cast<uint64_t>(st.st_size);
}

ReadOnlyFile::ReadOnlyFile(std::string path, std::string_view bytes)
    : path_(std::move(path)), memory_(bytes), size_(bytes.size()) {}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), memory_(other.memory_), size_(other.size_) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t ReadOnlyFile::ReadAt(uint64_t offset, size_t count, uint8_t* dst) const {
  if (fd_ < 0) {
    // An offset at or past the end reads nothing. Otherwise the count is clamped: with size 10,
    // offset 6 and count 8, 4 bytes are copied.
    if (offset >= size_) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
    std::memcpy(dst, memory_.data() + offset, n);
    return n;
  }
  size_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop goes on from `done` until `count` is
    // reached or a zero marks the end of the file. An interrupted call is retried.
    const ssize_t n = ::pread(fd_, dst + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowEngineError(std::string("Cannot read the file: ") + std::strerror(errno) + ".", path_);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void ReadOnlyFile::ReadExactly(uint64_t offset, size_t count, uint8_t* dst, const char* what) const {
  if (ReadAt(offset, count, dst) != count) ThrowEngineError(what, path_);
}

}  // namespace merivan::engine
