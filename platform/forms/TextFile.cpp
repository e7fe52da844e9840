/*
 * Offers numbered sequential text files, with output gathered in a buffer and input parsed or
 * copied from one. Open fills a slot of g_files, the other calls find it through Entry, which
 * checks the mode, and Close empties it. Output replaces the old file only when Close commits it,
 * so a caller that skips Close leaves the old file in place. A failed write drops the entry at
 * once, while a failed read or parse leaves it open until Close.
 */
#include "platform/forms/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/forms/FileSeam.h"
#include "platform/forms/OutputFile.h"
#include "platform/forms/Utf8.h"

namespace forms {
namespace {

constexpr std::size_t kOutputBuffer = 256 * 1024;
constexpr std::size_t kInputBuffer = 64 * 1024;

std::string NumberText(std::int64_t n) { return std::to_string(n); }

// One open sequential file. Destroying it releases the descriptor and, for output,
// leaves the old file as it was; it never throws.
struct OpenFile {
  std::u16string path;
  OpenMode mode = OpenMode::Input;
  int fd = -1;                      // input
  std::unique_ptr<OutputFile> out;  // output

  std::unique_ptr<char[]> buffer;
  std::size_t used = 0;
  std::size_t capacity = 0;

  // Input: bytes buffer[pos..end) are read but not yet consumed.
  std::size_t pos = 0;
  std::size_t end = 0;
  bool atEnd = false;
  std::int64_t line = 1;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) FileSeam().close(fd);
  }
};

// Indexed directly by file number, so element 0 stays unused; a null pointer means the number is
// free.
std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> g_files;

// The entry of a file number; a number outside 1..kMaxFileNumber is the caller's fault.
std::unique_ptr<OpenFile>& Slot(std::int16_t fileNumber) {
  if (fileNumber < 1 || fileNumber > kMaxFileNumber)
    throw std::logic_error("file number " + NumberText(fileNumber) + " is outside 1.." +
                           NumberText(kMaxFileNumber));
  return g_files[static_cast<std::size_t>(fileNumber)];
}

// The reference stays good until the slot is reset, which Close and Abandon do.
OpenFile& Entry(std::int16_t fileNumber, OpenMode mode) {
  OpenFile* f = Slot(fileNumber).get();
  if (!f) throw std::logic_error("file number " + NumberText(fileNumber) + " is not open");
  if (f->mode != mode)
    throw std::logic_error("file number " + NumberText(fileNumber) + " is not open for " +
                           (mode == OpenMode::Input ? "input" : "output"));
  return *f;
}

// Drops the entry (an output file leaves the old one as it was) and throws the error.
[[noreturn]] void Abandon(std::int16_t fileNumber, FileOp op, int error) {
  // The path is moved out first, because the reset destroys the entry that holds it. Callers'
  // references to the entry dangle from then on, which is why this never returns.
  std::u16string path = std::move(Slot(fileNumber)->path);
  Slot(fileNumber).reset();
  throw FileError(op, std::move(path), error);
}

void Flush(std::int16_t fileNumber, OpenFile& f) {
  if (f.used == 0) return;
  const int err = f.out->Write(f.buffer.get(), f.used);
  // Emptied before the error check; on an error the whole entry is dropped anyway.
  f.used = 0;
  if (err) Abandon(fileNumber, FileOp::Write, err);
}

void Append(std::int16_t fileNumber, OpenFile& f, std::string_view bytes) {
  // `used` never exceeds `capacity`, so the subtraction cannot wrap.
  if (bytes.size() <= f.capacity - f.used) {
    std::memcpy(f.buffer.get() + f.used, bytes.data(), bytes.size());
    f.used += bytes.size();
    return;
  }
  // Earlier bytes must go out first, or the direct write below would overtake them.
  Flush(fileNumber, f);
  // A piece that would fill the buffer by itself is written straight from the caller's memory; a
  // smaller one starts the emptied buffer.
  if (bytes.size() >= f.capacity) {
    if (int err = f.out->Write(bytes.data(), bytes.size())) Abandon(fileNumber, FileOp::Write, err);
    return;
  }
  std::memcpy(f.buffer.get(), bytes.data(), bytes.size());
  f.used = bytes.size();
}

// Reads and writes after the open wait as usual.
void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

void OpenInput(OpenFile& f, const std::string& bytes) {
  // Without waiting: a pipe nobody writes to then reads as empty instead of blocking.
  f.fd = FileSeam().open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (f.fd < 0) throw FileError(FileOp::Open, f.path, errno);
  ClearNonBlocking(f.fd);
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be refused here. The descriptor is already
  // in `f`, whose destructor closes it when this throws.
  if (::fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode)) throw FileError(FileOp::Open, f.path, EISDIR);
}

// Makes bytes available in an input file; false at the end of the file.
bool Fill(OpenFile& f) {
  // Must stay first: the read below overwrites the buffer from its start, so it may only run once
  // everything in it has been consumed.
  if (f.pos < f.end) return true;
  // The end is remembered, so a file that grows later, or a terminal, is not read again after its
  // first end.
  if (f.atEnd) return false;
  for (;;) {
    ssize_t n = FileSeam().read(f.fd, f.buffer.get(), f.capacity);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileOp::Read, f.path, errno);
    }
    f.pos = 0;
    f.end = static_cast<std::size_t>(n);
    if (n == 0) f.atEnd = true;
    return n > 0;
  }
}

// Goes through unsigned char so that byte 0xFF gives 255 and not the -1 that marks the end.
int Peek(OpenFile& f) { return Fill(f) ? static_cast<unsigned char>(f.buffer[f.pos]) : -1; }

// Needs a byte in the buffer, so call it only after Peek returned something other than -1. Only LF
// advances the line number, so CR LF counts once.
void Skip(OpenFile& f) {
  if (f.buffer[f.pos] == '\n') ++f.line;
  ++f.pos;
}

}  // namespace

// Gives the lowest free number, or 0 when all are taken. Nothing is reserved: until Open is
// called, a second call returns the same number.
std::int16_t FreeFile() {
  for (std::int16_t n = 1; n <= kMaxFileNumber; ++n)
    if (!Slot(n)) return n;
  return 0;
}

void Open(const std::u16string& path, OpenMode mode, std::int16_t fileNumber,
          OutputDurability durability) {
  if (Slot(fileNumber))
    throw std::logic_error("file number " + NumberText(fileNumber) + " is already open");
  // Built apart from the table, so any throw below frees it and leaves the slot empty.
  auto f = std::make_unique<OpenFile>();
  f->path = path;
  f->mode = mode;
  const FileOp op = mode == OpenMode::Output ? FileOp::Create : FileOp::Open;
  if (path.empty()) throw FileError(op, path, ENOENT);
  if (path.find(u'\0') != std::u16string::npos) throw FileError(op, path, EINVAL);
  std::string bytes = ToUtf8(path);
  if (mode == OpenMode::Output) {
    f->out = std::make_unique<OutputFile>(path, bytes, OutputFile::Naming::Temp, durability);
    f->capacity = kOutputBuffer;
  } else {
    OpenInput(*f, bytes);
    f->capacity = kInputBuffer;
  }
  f->buffer = std::make_unique<char[]>(f->capacity);
  Slot(fileNumber) = std::move(f);
}

void PrintLine(std::int16_t fileNumber, std::string_view text) {
  OpenFile& f = Entry(fileNumber, OpenMode::Output);
  // Fast path for a line that fits with its CR LF; otherwise Append takes the text and the line
  // end in turn, flushing as needed.
  if (text.size() + 2 <= f.capacity - f.used) {
    char* out = f.buffer.get() + f.used;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\r';
    out[text.size() + 1] = '\n';
    f.used += text.size() + 2;
    return;
  }
  Append(fileNumber, f, text);
  Append(fileNumber, f, "\r\n");
}

void Print(std::int16_t fileNumber, std::string_view bytes) {
  OpenFile& f = Entry(fileNumber, OpenMode::Output);
  Append(fileNumber, f, bytes);
}

// Reads one decimal number and the separator after it. From "12; -7\r\n" the first call takes "12;
// " and gives 12, the second takes the rest and gives -7, and Eof is then true. `value` is set
// only on success, but after an InputFormatError the bytes read so far stay consumed.
void InputNumber(std::int16_t fileNumber, std::int32_t& value) {
  OpenFile& f = Entry(fileNumber, OpenMode::Input);
  int c = Peek(f);
  // Line ends are skipped as well as spaces, so blank lines before a number do not matter. If only
  // such bytes remain, Eof is still false but the digit test below throws.
  while (c == ' ' || c == '\r' || c == '\n') {
    Skip(f);
    c = Peek(f);
  }
  bool negative = false;
  if (c == '-') {
    negative = true;
    Skip(f);
    c = Peek(f);
  }
  if (c < '0' || c > '9') throw InputFormatError(f.path, f.line);
  std::int64_t magnitude = 0;
  while (c >= '0' && c <= '9') {
    magnitude = magnitude * 10 + (c - '0');
    // Allows 2147483648, one above INT32_MAX, because -2147483648 is valid; the sign is settled
    // after the loop. Checking at each digit also keeps the 64-bit product far from overflow,
    // however long the run of digits.
    if (magnitude > std::int64_t{INT32_MAX} + 1) throw InputFormatError(f.path, f.line);
    Skip(f);
    c = Peek(f);
  }
  if (!negative && magnitude > INT32_MAX) throw InputFormatError(f.path, f.line);
  while (c == ' ') {
    Skip(f);
    c = Peek(f);
  }
  if (c == ';') {
    Skip(f);
    // One space after the semicolon belongs to the separator, so "5; " at the end of a file leaves
    // nothing behind and Eof is true.
    if (Peek(f) == ' ') Skip(f);
  } else if (c == '\r') {
    Skip(f);
    if (Peek(f) == '\n') Skip(f);
  } else if (c == '\n') {
    Skip(f);
  } else if (c != -1) {
    // Anything else directly after the number, as in "12x", is an error; the end of the file is a
    // valid end.
    throw InputFormatError(f.path, f.line);
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Copies up to `capacity` bytes and may return fewer while more follow, so callers loop until 0,
// which means the end (or a zero capacity).
std::size_t ReadBytes(std::int16_t fileNumber, char* dst, std::size_t capacity) {
  OpenFile& f = Entry(fileNumber, OpenMode::Input);
  if (capacity == 0) return 0;
  // Bytes that InputNumber or Eof already buffered come first, which keeps the order when the
  // calls are mixed. Once they are gone, reads go straight into `dst`.
  if (f.pos < f.end) {
    std::size_t n = std::min(capacity, f.end - f.pos);
    std::memcpy(dst, f.buffer.get() + f.pos, n);
    f.pos += n;
    return n;
  }
  if (f.atEnd) return 0;
  for (;;) {
    ssize_t n = FileSeam().read(f.fd, dst, capacity);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileOp::Read, f.path, errno);
    }
    if (n == 0) f.atEnd = true;
    return static_cast<std::size_t>(n);
  }
}

bool Eof(std::int16_t fileNumber) {
  OpenFile& f = Entry(fileNumber, OpenMode::Input);
  // Has to try a read when the buffer is empty, so it can wait on a pipe and can throw FileError.
  return !Fill(f);
}

void Close(std::int16_t fileNumber) {
  OpenFile* f = Slot(fileNumber).get();
  // Closing a number that is not open does nothing.
  if (!f) return;
  if (f->mode == OpenMode::Input) {
    int fd = f->fd;
    // Cleared so that the destructor run by the reset does not close the descriptor a second time.
    f->fd = -1;
    Slot(fileNumber).reset();
    FileSeam().close(fd);  // nothing of ours is lost if closing a read-only file fails
    return;
  }
  // If this write fails, Abandon has already emptied the slot and thrown, so the commit is not
  // reached.
  Flush(fileNumber, *f);
  try {
    f->out->Commit();
  } catch (...) {
    // The number becomes free even when the commit fails, so a caller cannot retry Close and must
    // write the file again.
    Slot(fileNumber).reset();
    throw;
  }
  Slot(fileNumber).reset();
}

}  // namespace forms
