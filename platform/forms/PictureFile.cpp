/*
 * Opens a regular file for decoding, reads it at given offsets and takes the stamps that reveal a
 * change. The constructor takes the first stamp from the open descriptor, so it describes the very
 * file that ReadAt reads. Its size then bounds each read, and StampNow and StampOfPath supply
 * later stamps to compare with it.
 */
#include "platform/forms/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/forms/PictureError.h"
#include "platform/forms/Utf8.h"
#include "platform/image/ImageError.h"

namespace forms {
namespace {

using Kind = PictureError::Kind;

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.mtimeSec = st.st_mtim.tv_sec;
  s.mtimeNsec = st.st_mtim.tv_nsec;
  s.ctimeSec = st.st_ctim.tv_sec;
  s.ctimeNsec = st.st_ctim.tv_nsec;
  return s;
}

}  // namespace

PictureFile::PictureFile(const std::u16string& path) : path_(path) {
  // An embedded NUL would cut the name short at c_str() and open a different file.
  if (path.empty() || path.find(u'\0') != std::u16string::npos) {
    throw PictureError(Kind::NotFound, path, "no such file");
  }
  native_ = ToUtf8(path);
  do {
    fd_ = ::open(native_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      throw PictureError(Kind::NotFound, path, "no such file");
    throw PictureError(Kind::Unreadable, path, std::strerror(error));
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    throw PictureError(Kind::Unreadable, path, std::strerror(error));
  }
  // The destructor does not run when a constructor throws, so each refusal after the open closes
  // the descriptor itself.
  if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    if (S_ISDIR(st.st_mode)) throw PictureError(Kind::NotFound, path, "is a folder");
    // Devices and pipes are no picture files (and reading /dev/zero never ends).
    throw PictureError(Kind::NotAPicture, path, "not a regular file");
  }
  stamp_ = StampOf(st);
}

PictureFile::~PictureFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileStamp PictureFile::StampNow() const {
  struct stat st {};
  // On failure the zero stamp differs from that of a real file, so LoadPicture takes the file as
  // changed and does not keep the picture.
  return ::fstat(fd_, &st) == 0 ? StampOf(st) : FileStamp{};
}

std::size_t PictureFile::ReadAt(std::int64_t offset, std::uint8_t* dst, std::size_t n) {
  std::size_t done = 0;
  // Never past the length the file had when opened: a file that grows meanwhile is
  // read as it was, one that shrinks ends early.
  if (offset < 0 || offset >= stamp_.size) return 0;
  // With size 100, offset 90 and n 20, only 10 bytes are asked for. The offset test above keeps
  // the difference positive, so the cast is exact.
  if (static_cast<std::uint64_t>(stamp_.size - offset) < n)
    n = static_cast<std::size_t>(stamp_.size - offset);
  // pread may deliver less than asked, so it is repeated until n bytes are in or the file ends. A
  // short count is returned, not thrown; the caller must check it.
  while (done < n) {
    const ssize_t got =
        ::pread(fd_, dst + done, n - done, offset + static_cast<std::int64_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw image::DecodeError(image::DecodeFailure::Unreadable, std::strerror(errno));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

FileStamp StampOfPath(const std::string& nativePath) {
  struct stat st {};
  return ::stat(nativePath.c_str(), &st) == 0 ? StampOf(st) : FileStamp{};
}

}  // namespace forms
