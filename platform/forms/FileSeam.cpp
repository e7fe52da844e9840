/*
 * Wraps each system call in a plain function and collects the wrappers in a constant table.
 * FileSeam hands out one mutable table that starts as a copy of it. The wrappers keep the calls'
 * own convention of a negative result with errno set.
 */
#include "platform/forms/FileSeam.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace forms {
namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t RealWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
ssize_t RealRead(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
int RealFsync(int fd) { return ::fsync(fd); }
int RealRename(const char* from, const char* to) { return std::rename(from, to); }
int RealClose(int fd) { return ::close(fd); }
int RealFallocate(int fd, int mode, off_t offset, off_t length) {
  return ::fallocate(fd, mode, offset, length);
}
int RealFchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int RealFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int RealSyncfs(int fd) { return ::syncfs(fd); }
int RealLink(int fd, const char* to) {
  // Straight from the descriptor where the caller may (CAP_DAC_READ_SEARCH), else
  // through its /proc entry.
  if (::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0) return 0;
  // Only these two errors lead to the second attempt; others, such as EEXIST for a name already
  // taken, go back to the caller with errno intact.
  if (errno != ENOENT && errno != EPERM) return -1;
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  // Following the link names the open file itself instead of the /proc symlink.
  return ::linkat(AT_FDCWD, self, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

int RealExchange(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

// Entries are matched by position, so their order must follow the members of FileSyscalls.
constexpr FileSyscalls kReal{RealOpen,      RealWrite,  RealRead,      RealFsync,
                             RealRename,    RealClose,  RealFallocate, RealFchown,
                             RealFtruncate, RealSyncfs, RealLink,      RealExchange};

}  // namespace

const FileSyscalls& RealFileSyscalls() { return kReal; }

FileSyscalls& FileSeam() {
  // Being a copy, it can be changed while kReal keeps the values to restore.
  static FileSyscalls calls = kReal;
  return calls;
}

}  // namespace forms
