/*
 * Swaps entries in the file layer's table of system calls for ones that fail as planned or move
 * data in small pieces, and puts the saved table back on destruction. The replacements capture
 * nothing, so they take the plan and its counters from globals shared by every object made here.
 * Objects that overlap must end in the reverse order of their making, since each restores the
 * whole table it found.
 */
#include "tests/support/FaultSeam.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace rgntest {
namespace {

Fault g_fault{Call::Open, 0};
std::size_t g_passed = 0;
int g_strikes = 0;
std::size_t g_chunk = 0;
bool g_interrupt = false;

int Strike() {
  ++g_strikes;
  errno = g_fault.error;
  return -1;
}

// For Write/Read: lets `size` bytes through up to the planned count, then fails.
ssize_t Budget(std::size_t& size) {
  // The callers add to g_passed only what the real call moved. With after = 10 and calls of 6
  // bytes, the first moves 6, the second is cut to 4 and the third fails; after = 0 fails the
  // first.
  if (g_passed >= g_fault.after) return Strike();
  size = std::min(size, g_fault.after - g_passed);
  return 0;
}

}  // namespace

FaultPlan::FaultPlan(Fault fault) : saved_(forms::FileSeam()) {
  g_fault = fault;
  g_passed = 0;
  // The destructor leaves this count alone, so Strikes() still answers after the plan has ended,
  // until the next plan clears it.
  g_strikes = 0;
  forms::FileSyscalls& s = forms::FileSeam();
  switch (fault.call) {
    case Call::Open: s.open = [](const char*, int, mode_t) { return Strike(); }; break;
    case Call::Write:
      s.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (Budget(size) < 0) return -1;
        const ssize_t n = forms::RealFileSyscalls().write(fd, data, size);
        if (n > 0) g_passed += static_cast<std::size_t>(n);
        return n;
      };
      break;
    case Call::Read:
      s.read = [](int fd, void* data, std::size_t size) -> ssize_t {
        if (Budget(size) < 0) return -1;
        const ssize_t n = forms::RealFileSyscalls().read(fd, data, size);
        if (n > 0) g_passed += static_cast<std::size_t>(n);
        return n;
      };
      break;
    case Call::Fsync: s.fsync = [](int) { return Strike(); }; break;
    case Call::Rename:
      // Either way of putting a new file in the old one's place.
      s.rename = [](const char*, const char*) { return Strike(); };
      s.exchange = [](const char*, const char*) { return Strike(); };
      break;
    case Call::Close:
      // The descriptor is released all the same, as close(2) does on Linux.
      s.close = [](int fd) {
        forms::RealFileSyscalls().close(fd);
        return Strike();
      };
      break;
    case Call::CreateNew:
      s.open = [](const char* path, int flags, mode_t mode) {
        // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; a simple bit test
        // would also catch plain directory opens.
        const bool makes = (flags & O_EXCL) || (flags & O_TMPFILE) == O_TMPFILE;
        return makes ? Strike() : forms::RealFileSyscalls().open(path, flags, mode);
      };
      break;
    case Call::Fallocate: s.fallocate = [](int, int, off_t, off_t) { return Strike(); }; break;
    case Call::Fchown: s.fchown = [](int, uid_t, gid_t) { return Strike(); }; break;
    case Call::Ftruncate: s.ftruncate = [](int, off_t) { return Strike(); }; break;
    case Call::Syncfs: s.syncfs = [](int) { return Strike(); }; break;
    case Call::Link: s.link = [](int, const char*) { return Strike(); }; break;
  }
}

FaultPlan::~FaultPlan() { forms::FileSeam() = saved_; }

int FaultPlan::Strikes() { return g_strikes; }

ChoppyIo::ChoppyIo(std::size_t chunk) : saved_(forms::FileSeam()) {
  g_chunk = chunk;
  g_interrupt = false;
  forms::FileSeam().write = [](int fd, const void* data, std::size_t size) -> ssize_t {
    // Reads and writes share this toggle: the first call fails with EINTR, the second goes
    // through.
    if ((g_interrupt = !g_interrupt)) {
      errno = EINTR;
      return -1;
    }
    return forms::RealFileSyscalls().write(fd, data, std::min(size, g_chunk));
  };
  forms::FileSeam().read = [](int fd, void* data, std::size_t size) -> ssize_t {
    if ((g_interrupt = !g_interrupt)) {
      errno = EINTR;
      return -1;
    }
    return forms::RealFileSyscalls().read(fd, data, std::min(size, g_chunk));
  };
}

ChoppyIo::~ChoppyIo() { forms::FileSeam() = saved_; }

}  // namespace rgntest
