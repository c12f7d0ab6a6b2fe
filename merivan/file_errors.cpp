/*
 * Turns the errno of a failing system call into an EInOutError code and gives each code its
 * message. InOutErrorOfErrno chains the two, so the exception's code and text always agree.
 */
#include "merivan/file_errors.h"

#include <cerrno>

namespace merivan {

std::string FileErrorText(int code) {
  switch (code) {
    case kFileNotFound: return "File not found";
    case kPathNotFound: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "File access denied";
    case kReadBeyondEnd: return "Read beyond end of file";
    case kDiskFullFileLayer: return "Disk full";
    case kInvalidNumericInput: return "Invalid numeric input";
    // Codes without a text of their own read as their number. For example, ENOSPC maps to
    // kDiskFull (112), which has no case here and so reads "I/O error 112".
    default: return "I/O error " + std::to_string(code);
  }
}

int FileErrorCodeOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EAGAIN: return kSharingViolation;
    default: return kErrnoBase + e;
  }
}

EInOutError InOutErrorOfErrno(int errnoValue) {
  const int code = FileErrorCodeOfErrno(errnoValue);
  return EInOutError(code, FileErrorText(code));
}

}  // namespace merivan
