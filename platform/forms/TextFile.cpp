#include "platform/forms/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/forms/FileSeam.h"

namespace forms {
namespace {

constexpr std::size_t kOutputBuffer = 256 * 1024;
constexpr std::size_t kInputBuffer = 64 * 1024;

const char* OpName(FileOp op) {
  switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Create: return "create";
    case FileOp::Write: return "write";
    case FileOp::Read: return "read";
    case FileOp::Close: return "close";
    case FileOp::Replace: return "replace";
  }
  return "file operation";
}

std::string NumberText(std::int64_t n) { return std::to_string(n); }

// One open sequential file. Destroying it releases the descriptor and removes an
// unfinished temporary file; it never throws.
struct OpenFile {
  std::u16string path;
  OpenMode mode = OpenMode::Input;
  int fd = -1;

  // Output: the file to replace at Close, and the temporary file being written
  // (empty when writing in place to a device or pipe).
  std::string target;
  std::string temp;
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
    if (!temp.empty()) ::unlink(temp.c_str());
  }
};

std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> g_files;

void CheckNumber(std::int16_t fileNumber) {
  if (fileNumber < 1 || fileNumber > kMaxFileNumber)
    throw std::logic_error("file number " + NumberText(fileNumber) + " is outside 1.." +
                           NumberText(kMaxFileNumber));
}

OpenFile& Entry(std::int16_t fileNumber, OpenMode mode) {
  CheckNumber(fileNumber);
  OpenFile* f = g_files[fileNumber].get();
  if (!f) throw std::logic_error("file number " + NumberText(fileNumber) + " is not open");
  if (f->mode != mode)
    throw std::logic_error("file number " + NumberText(fileNumber) + " is not open for " +
                           (mode == OpenMode::Input ? "input" : "output"));
  return *f;
}

// Drops the entry (removing its temporary file) and throws the error.
[[noreturn]] void Abandon(std::int16_t fileNumber, FileOp op, int error) {
  std::u16string path = std::move(g_files[fileNumber]->path);
  g_files[fileNumber].reset();
  throw FileError(op, std::move(path), error);
}

// Writes all of [data, data + size); returns 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = FileSeam().write(fd, data, size);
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

void Flush(std::int16_t fileNumber, OpenFile& f) {
  if (f.used == 0) return;
  int err = WriteAll(f.fd, f.buffer.get(), f.used);
  f.used = 0;
  if (err) Abandon(fileNumber, FileOp::Write, err);
}

void Append(std::int16_t fileNumber, OpenFile& f, std::string_view bytes) {
  if (bytes.size() <= f.capacity - f.used) {
    std::memcpy(f.buffer.get() + f.used, bytes.data(), bytes.size());
    f.used += bytes.size();
    return;
  }
  Flush(fileNumber, f);
  if (bytes.size() >= f.capacity) {
    if (int err = WriteAll(f.fd, bytes.data(), bytes.size())) Abandon(fileNumber, FileOp::Write, err);
    return;
  }
  std::memcpy(f.buffer.get(), bytes.data(), bytes.size());
  f.used = bytes.size();
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Opens a new temporary file beside `target` with O_EXCL; returns its descriptor or
// -1 with errno set.
int CreateTemp(const std::string& target, std::string& temp) {
  std::size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);  // leave room for the suffix within NAME_MAX
  auto seed = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count()) ^
              (static_cast<unsigned long long>(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", (seed >> 24) & 0xFFFFFFFFULL);
    temp = dir + "." + base + suffix;
    int fd = FileSeam().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) temp.clear();
      return fd;
    }
  }
  temp.clear();
  errno = EEXIST;
  return -1;
}

// Reads and writes after the open wait as usual.
void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

void OpenOutput(OpenFile& f, const std::string& bytes) {
  struct stat st {};
  bool exists = ::stat(bytes.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw FileError(FileOp::Create, f.path, errno);
  if (!bytes.empty() && bytes.back() == '/' && !exists)
    throw FileError(FileOp::Create, f.path, EISDIR);
  if (exists && S_ISDIR(st.st_mode)) throw FileError(FileOp::Create, f.path, EISDIR);

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or pipe cannot be replaced; write to it in place. Opened without
    // waiting, so a pipe nobody reads is refused (ENXIO) instead of blocking for ever.
    f.fd = FileSeam().open(bytes.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0);
    if (f.fd < 0) throw FileError(FileOp::Create, f.path, errno);
    ClearNonBlocking(f.fd);
    f.target = bytes;
    return;
  }

  std::string target = bytes;
  if (exists) {
    // A read-only file stays as it is, although its folder would allow replacing it.
    if (::faccessat(AT_FDCWD, bytes.c_str(), W_OK, AT_EACCESS) != 0)
      throw FileError(FileOp::Create, f.path, errno);
    // Replace what a symbolic link points at, not the link itself.
    struct stat lst {};
    if (::lstat(bytes.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
      char resolved[PATH_MAX];
      if (::realpath(bytes.c_str(), resolved)) target = resolved;
    }
  }
  f.fd = CreateTemp(target, f.temp);
  if (f.fd < 0) throw FileError(FileOp::Create, f.path, errno);
  if (exists) {
    // The new file takes the old one's permissions and, where allowed, its owner.
    ::fchmod(f.fd, st.st_mode & 07777);
    if (::fchown(f.fd, st.st_uid, st.st_gid) != 0) {
      // Not allowed for other users' files; the file then belongs to us.
    }
  }
  f.target = std::move(target);
}

void OpenInput(OpenFile& f, const std::string& bytes) {
  // Without waiting: a pipe nobody writes to then reads as empty instead of blocking.
  f.fd = FileSeam().open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (f.fd < 0) throw FileError(FileOp::Open, f.path, errno);
  ClearNonBlocking(f.fd);
  struct stat st {};
  if (::fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode)) throw FileError(FileOp::Open, f.path, EISDIR);
}

// Makes bytes available in an input file; false at the end of the file.
bool Fill(OpenFile& f) {
  if (f.pos < f.end) return true;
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

int Peek(OpenFile& f) { return Fill(f) ? static_cast<unsigned char>(f.buffer[f.pos]) : -1; }

void Skip(OpenFile& f) {
  if (f.buffer[f.pos] == '\n') ++f.line;
  ++f.pos;
}

}  // namespace

FileError::FileError(FileOp op_, std::u16string path_, int error_)
    : op(op_), path(std::move(path_)), error(error_), reason(std::strerror(error_)) {
  message = std::string(OpName(op)) + " '" + ToUtf8(path) + "': " + reason;
}

InputFormatError::InputFormatError(std::u16string path_, std::int64_t line_)
    : std::runtime_error("no number where one is expected in '" + ToUtf8(path_) + "', line " +
                         NumberText(line_)),
      path(std::move(path_)),
      line(line_) {}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::int16_t FreeFile() {
  for (std::int16_t n = 1; n <= kMaxFileNumber; ++n)
    if (!g_files[n]) return n;
  return 0;
}

void Open(const std::u16string& path, OpenMode mode, std::int16_t fileNumber) {
  CheckNumber(fileNumber);
  if (g_files[fileNumber])
    throw std::logic_error("file number " + NumberText(fileNumber) + " is already open");
  auto f = std::make_unique<OpenFile>();
  f->path = path;
  f->mode = mode;
  const FileOp op = mode == OpenMode::Output ? FileOp::Create : FileOp::Open;
  if (path.empty()) throw FileError(op, path, ENOENT);
  if (path.find(u'\0') != std::u16string::npos) throw FileError(op, path, EINVAL);
  std::string bytes = ToUtf8(path);
  if (mode == OpenMode::Output) {
    OpenOutput(*f, bytes);
    f->capacity = kOutputBuffer;
  } else {
    OpenInput(*f, bytes);
    f->capacity = kInputBuffer;
  }
  f->buffer = std::make_unique<char[]>(f->capacity);
  g_files[fileNumber] = std::move(f);
}

void PrintLine(std::int16_t fileNumber, std::string_view text) {
  OpenFile& f = Entry(fileNumber, OpenMode::Output);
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

void InputNumber(std::int16_t fileNumber, std::int32_t& value) {
  OpenFile& f = Entry(fileNumber, OpenMode::Input);
  int c = Peek(f);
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
    if (Peek(f) == ' ') Skip(f);
  } else if (c == '\r') {
    Skip(f);
    if (Peek(f) == '\n') Skip(f);
  } else if (c == '\n') {
    Skip(f);
  } else if (c != -1) {
    throw InputFormatError(f.path, f.line);
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::size_t ReadBytes(std::int16_t fileNumber, char* dst, std::size_t capacity) {
  OpenFile& f = Entry(fileNumber, OpenMode::Input);
  if (capacity == 0) return 0;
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
  return !Fill(f);
}

void Close(std::int16_t fileNumber) {
  CheckNumber(fileNumber);
  OpenFile* f = g_files[fileNumber].get();
  if (!f) return;
  if (f->mode == OpenMode::Input) {
    int fd = f->fd;
    f->fd = -1;
    g_files[fileNumber].reset();
    FileSeam().close(fd);  // nothing of ours is lost if closing a read-only file fails
    return;
  }
  Flush(fileNumber, *f);
  if (!f->temp.empty() && FileSeam().fsync(f->fd) != 0) Abandon(fileNumber, FileOp::Write, errno);
  int fd = f->fd;
  f->fd = -1;
  if (FileSeam().close(fd) != 0) Abandon(fileNumber, FileOp::Close, errno);
  if (!f->temp.empty()) {
    if (FileSeam().rename(f->temp.c_str(), f->target.c_str()) != 0)
      Abandon(fileNumber, FileOp::Replace, errno);
    f->temp.clear();
    // Make the new name durable too; a failure here loses nothing already written.
    int dir = ::open(DirectoryOf(f->target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  g_files[fileNumber].reset();
}

}  // namespace forms
