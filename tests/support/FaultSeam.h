#pragma once
// Provoked faults of the text-file layer's system calls, through its seam
// (platform/forms/FileSeam.h). One plan is in force while a FaultPlan object lives;
// the real calls are back when it goes. A test that puts its own calls into the seam
// keeps a SeamGuard, which puts back what was there.
#include <sys/types.h>
#include <cstddef>

#include "platform/forms/FileSeam.h"

namespace rgntest {

// CreateNew fails only the opens that make a new file (O_EXCL, O_TMPFILE): a folder that
// takes no new file while its files stay writable.
enum class Call {
  Open,
  Write,
  Read,
  Fsync,
  Rename,
  Close,
  CreateNew,
  Fallocate,
  Fchown,
  Ftruncate,
  Syncfs,
  Link
};

struct Fault {
  Call call;
  int error;              // errno of the failing call
  std::size_t after = 0;  // for Write/Read: bytes that go through before it fails
};

// Restores the seam's calls as they were when it was made.
class SeamGuard {
 public:
  SeamGuard() : saved_(forms::FileSeam()) {}
  ~SeamGuard() { forms::FileSeam() = saved_; }
  SeamGuard(const SeamGuard&) = delete;
  SeamGuard& operator=(const SeamGuard&) = delete;

 private:
  forms::FileSyscalls saved_;
};

class FaultPlan {
 public:
  explicit FaultPlan(Fault fault);
  ~FaultPlan();
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;
  // How often the planned fault struck.
  static int Strikes();

 private:
  forms::FileSyscalls saved_;
};

// Writes and reads that move at most `chunk` bytes a call and fail every other call
// with EINTR, as a slow device or a signal would make them; nothing fails for good.
class ChoppyIo {
 public:
  explicit ChoppyIo(std::size_t chunk);
  ~ChoppyIo();
  ChoppyIo(const ChoppyIo&) = delete;
  ChoppyIo& operator=(const ChoppyIo&) = delete;

 private:
  forms::FileSyscalls saved_;
};

}  // namespace rgntest
