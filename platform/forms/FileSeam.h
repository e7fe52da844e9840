#pragma once
// The system calls of the sequential text files that can fail, behind one table of
// function pointers so tests can make them fail (a full disk, a refused rename, an
// owner that cannot be kept) and check what the caller sees. Production code never
// changes the table.
#include <sys/types.h>
#include <cstddef>

namespace forms {

struct FileSyscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  ssize_t (*read)(int fd, void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*close)(int fd);
  // fallocate(2): reserves space for a file written in place.
  int (*fallocate)(int fd, int mode, off_t offset, off_t length);
  // fchown(2): gives a replacing file the old one's owner and group.
  int (*fchown)(int fd, uid_t owner, gid_t group);
  // ftruncate(2): cuts a file written in place to its new length.
  int (*ftruncate)(int fd, off_t length);
  // syncfs(2): makes a whole batch of new files durable at once.
  int (*syncfs)(int fd);
  // linkat(2): gives the file `fd`, made without a name (O_TMPFILE), the name `to`.
  int (*link)(int fd, const char* to);
  // renameat2(2) with RENAME_EXCHANGE: `from` and `to` trade names in one step.
  int (*exchange)(const char* from, const char* to);
};

// The calls in use; a test may replace entries and must restore them.
FileSyscalls& FileSeam();

// The real system calls.
const FileSyscalls& RealFileSyscalls();

}  // namespace forms
