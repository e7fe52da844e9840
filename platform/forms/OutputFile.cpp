#include "platform/forms/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/forms/FileSeam.h"

namespace forms {
namespace {

// Writes all of [data, data + size); returns 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = FileSeam().write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Tries new names beside `target` (".NAME.xxxxxxxx.tmp") until `make(name)` gives a
// result >= 0 or fails otherwise than EEXIST; returns that result, -1 with errno set.
template <typename Make>
int WithTempName(const std::string& target, std::string& temp, Make make) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);  // leave room for the suffix within NAME_MAX
  auto seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", (seed >> 24) & 0xFFFFFFFFULL);
    temp = dir + "." + base + suffix;
    const int result = make(temp);
    if (result >= 0 || errno != EEXIST) {
      if (result < 0) temp.clear();
      return result;
    }
  }
  temp.clear();
  errno = EEXIST;
  return -1;
}

// Opens a new temporary file beside `target` with O_EXCL; returns its descriptor or
// -1 with errno set.
int CreateTemp(const std::string& target, std::string& temp) {
  return WithTempName(target, temp, [](const std::string& name) {
    return FileSeam().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  });
}

// A file made without a name may have to be linked in through its /proc/self/fd entry
// (see FileSeam); without /proc such files are not made.
bool CanLinkUnnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// A new file without a name in `folder` (O_TMPFILE); -1 where none can be made.
int OpenUnnamed(const std::string& folder) {
  return FileSeam().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Reads and writes after the open wait as usual.
void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// The file system offers no way to reserve room (the write then finds a full disk).
bool Unsupported(int error) { return error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

}  // namespace

OutputFile::OutputFile(std::u16string path, const std::string& bytes, Naming naming,
                       OutputDurability durability)
    : path_(std::move(path)), durability_(durability) {
  struct ::stat st {};
  // A batch looks the name up once where it is no link (lstat then tells what stat
  // would): in some file systems each look-up of a name not there waits on the folder.
  bool known = false, noLink = false;
  if (naming == Naming::Unnamed && !bytes.empty() && bytes.back() != '/') {
    if (::lstat(bytes.c_str(), &st) == 0) {
      known = !S_ISLNK(st.st_mode);
    } else if (errno == ENOENT) {
      known = noLink = true;
    }
  }
  const bool exists = known ? !noLink : ::stat(bytes.c_str(), &st) == 0;
  if (!known && !exists && errno != ENOENT) throw FileError(FileOp::Create, path_, errno);
  if (!bytes.empty() && bytes.back() == '/' && !exists)
    throw FileError(FileOp::Create, path_, EISDIR);
  if (exists && S_ISDIR(st.st_mode)) throw FileError(FileOp::Create, path_, EISDIR);

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or pipe cannot be replaced; write to it in place. Opened without
    // waiting, so a pipe nobody reads is refused (ENXIO) instead of blocking for ever.
    way_ = Way::Stream;
    fd_ = FileSeam().open(bytes.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd_ < 0) throw FileError(FileOp::Create, path_, errno);
    ClearNonBlocking(fd_);
    target_ = bytes;
    return;
  }
  if (exists) {
    OpenExisting(bytes, st, naming);
    return;
  }

  struct ::stat lst {};
  if (!noLink && ::lstat(bytes.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // A dangling symbolic link: the system's own open makes its target (with the
    // kernel's checks on links in shared folders), which is then written like a file
    // that was there, and removed again should the write fail.
    const int fd = FileSeam().open(bytes.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(FileOp::Create, path_, errno);
    char resolved[PATH_MAX];
    if (!::realpath(bytes.c_str(), resolved)) {
      const int error = errno;
      FileSeam().close(fd);
      throw FileError(FileOp::Create, path_, error);
    }
    way_ = Way::InPlace;
    fd_ = fd;
    target_ = created_ = resolved;
    return;
  }

  way_ = Way::Replace;
  target_ = bytes;
  if (naming == Naming::Unnamed && CanLinkUnnamed()) {
    // Where the file system makes no such file, a named one is made as usual (and its
    // error, if any, is the one reported).
    fd_ = OpenUnnamed(DirectoryOf(target_));
    unnamed_ = fd_ >= 0;
    if (unnamed_) return;
  }
  fd_ = CreateTemp(target_, temp_);
  if (fd_ < 0) throw FileError(FileOp::Create, path_, errno);
}

void OutputFile::OpenExisting(const std::string& bytes, const struct ::stat& st, Naming naming) {
  // A read-only file stays as it is, although its folder would allow replacing it.
  if (::faccessat(AT_FDCWD, bytes.c_str(), W_OK, AT_EACCESS) != 0)
    throw FileError(FileOp::Create, path_, errno);
  // What a symbolic link points at is written, not the link itself.
  target_ = bytes;
  struct ::stat lst {};
  if (::lstat(bytes.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(bytes.c_str(), resolved)) throw FileError(FileOp::Create, path_, errno);
    target_ = resolved;
  }
  // Other names of the file would keep the old text after a rename.
  if (st.st_nlink > 1) return OpenInPlace(target_);

  if (naming == Naming::Unnamed && CanLinkUnnamed()) {
    // Written without a name, linked in beside the old file and renamed over it once
    // durable; where no such file can be made, a named one as usual.
    fd_ = OpenUnnamed(DirectoryOf(target_));
    if (fd_ >= 0) {
      way_ = Way::Replace;
      unnamed_ = replaces_ = true;
      if (CopyIdentity(st)) return;
      FileSeam().close(fd_);
      fd_ = -1;
      unnamed_ = replaces_ = false;
      return OpenInPlace(target_);
    }
  }
  fd_ = CreateTemp(target_, temp_);
  if (fd_ < 0) {
    // No right to add a file to the folder; the file itself may still be written.
    if (errno == EACCES || errno == EPERM) return OpenInPlace(target_);
    throw FileError(FileOp::Create, path_, errno);
  }
  way_ = Way::Replace;
  if (!CopyIdentity(st)) {
    FileSeam().close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    temp_.clear();
    OpenInPlace(target_);
  }
}

bool OutputFile::CopyIdentity(const struct ::stat& old) {
  struct ::stat now {};
  if (::fstat(fd_, &now) != 0) return false;
  // Owner and group first: changing them clears the set-user and set-group bits.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      FileSeam().fchown(fd_, old.st_uid, old.st_gid) != 0)
    return false;
  return ::fchmod(fd_, old.st_mode & 07777) == 0;
}

void OutputFile::OpenInPlace(const std::string& target) {
  way_ = Way::InPlace;
  fd_ = FileSeam().open(target.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd_ < 0) throw FileError(FileOp::Create, path_, errno);
  struct ::stat st {};
  if (::fstat(fd_, &st) == 0) oldSize_ = st.st_size;
  // The new text is mostly about as long as the old one: room for it from the start
  // saves copying the text as it grows (up to the size of the largest project file).
  constexpr off_t kMostReserved = off_t{64} << 20;
  try {
    text_.reserve(static_cast<std::size_t>(std::min(oldSize_, kMostReserved)));
  } catch (const std::bad_alloc&) {
    // Grows as it comes instead.
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) FileSeam().close(fd_);
  if (retired_ >= 0) ::close(retired_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (!created_.empty()) ::unlink(created_.c_str());
}

int OutputFile::Write(const char* data, std::size_t size) {
  if (way_ != Way::InPlace) return WriteAll(fd_, data, size);
  try {
    text_.append(data, size);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  return 0;
}

void OutputFile::Fail(FileOp op, int error) {
  if (fd_ >= 0) FileSeam().close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  if (!created_.empty()) ::unlink(created_.c_str());
  created_.clear();
  text_.clear();
  throw FileError(op, path_, error);
}

void OutputFile::Commit() {
  if (way_ == Way::InPlace) return CommitInPlace();
  if (unnamed_) {
    Sync();
    PlaceUnnamed();
    SyncFolder(DirectoryOf(target_));
    return;
  }
  const bool durable = durability_ == OutputDurability::Durable;
  if (way_ == Way::Replace && durable && FileSeam().fsync(fd_) != 0) Fail(FileOp::Write, errno);
  const int fd = fd_;
  fd_ = -1;
  if (FileSeam().close(fd) != 0) Fail(FileOp::Close, errno);
  if (way_ != Way::Replace) return;
  if (!durable && ExchangeWithOld()) return;
  if (FileSeam().rename(temp_.c_str(), target_.c_str()) != 0) Fail(FileOp::Replace, errno);
  temp_.clear();
  if (durable) SyncFolder(DirectoryOf(target_));
}

bool OutputFile::ExchangeWithOld() {
  if (FileSeam().exchange(temp_.c_str(), target_.c_str()) != 0) {
    // No old file, or a file system without the call: a rename does it.
    if (errno == ENOENT || Unsupported(errno)) return false;
    Fail(FileOp::Replace, errno);
  }
  ::unlink(temp_.c_str());  // the old text's name now
  temp_.clear();
  return true;
}

void OutputFile::SyncFolder(const std::string& folder) {
  // Makes new names durable too; a failure here loses nothing already written.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::string OutputFile::Folder() const { return DirectoryOf(target_); }

void OutputFile::Sync() {
  if (way_ != Way::Replace || fd_ < 0) return;
  if (FileSeam().fsync(fd_) != 0) Fail(FileOp::Write, errno);
}

void OutputFile::Place() {
  if (way_ != Way::Replace || fd_ < 0) return;
  if (unnamed_) return PlaceUnnamed();
  const int fd = fd_;
  fd_ = -1;
  if (FileSeam().close(fd) != 0) Fail(FileOp::Close, errno);
  RenameOver();
}

void OutputFile::RenameOver() {
  // Held open, the old file gives its room back when TakeRetired's descriptor is
  // closed, not inside the rename (where it would hold up the next files).
  const int old = ::open(target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (FileSeam().rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    if (old >= 0) ::close(old);
    Fail(FileOp::Replace, error);
  }
  temp_.clear();
  if (retired_ >= 0) ::close(retired_);
  retired_ = old;
}

int OutputFile::TakeRetired() {
  const int fd = retired_;
  retired_ = -1;
  return fd;
}

void OutputFile::PlaceUnnamed() {
  if (!replaces_ && FileSeam().link(fd_, target_.c_str()) == 0) {
    // The target was not there before: should the close fail, removing it leaves
    // things as they were.
    created_ = target_;
  } else {
    // An old file (or one of that name that came meanwhile) is replaced as a named new
    // file replaces it: through a name of its own beside it, then a rename.
    if (!replaces_ && errno != EEXIST) Fail(FileOp::Replace, errno);
    const int linked = WithTempName(target_, temp_, [&](const std::string& name) {
      return FileSeam().link(fd_, name.c_str());
    });
    if (linked < 0) Fail(FileOp::Replace, errno);
  }
  const int fd = fd_;
  fd_ = -1;
  if (FileSeam().close(fd) != 0) Fail(FileOp::Close, errno);
  if (!temp_.empty()) RenameOver();
  created_.clear();
}

void OutputFile::CommitInPlace() {
  const auto size = static_cast<off_t>(text_.size());
  // Reserve the room first, without changing the file: a full disk or a used-up quota
  // shows here, while the old contents are still whole.
  if (size > 0 && FileSeam().fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
    const int error = errno;
    if (!Unsupported(error)) Fail(FileOp::Write, error);
    // No reservation that keeps the size: grow the file to its new length instead (the
    // old bytes stay as they are) and cut it back if that fails.
    if (size > oldSize_) {
      const int grown = ::posix_fallocate(fd_, oldSize_, size - oldSize_);
      if (grown != 0 && !Unsupported(grown)) {
        FileSeam().ftruncate(fd_, oldSize_);
        Fail(FileOp::Write, grown);
      }
    }
  }
  // From here on the old contents give way: a device failing now leaves the file
  // partly new (the README says so).
  if (const int error = WriteAll(fd_, text_.data(), text_.size())) Fail(FileOp::Write, error);
  if (size < oldSize_ && FileSeam().ftruncate(fd_, size) != 0) Fail(FileOp::Write, errno);
  if (FileSeam().fsync(fd_) != 0) Fail(FileOp::Write, errno);
  const int fd = fd_;
  fd_ = -1;
  if (FileSeam().close(fd) != 0) Fail(FileOp::Close, errno);
  created_.clear();  // whole on disk: it stays
  std::string().swap(text_);
}

}  // namespace forms
