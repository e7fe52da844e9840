#pragma once
// Where a decoder reads a picture's bytes from: a file (read at offsets, never mapped,
// so a file cut short while it is read gives an error, not a crash) or memory.
#include <cstddef>
#include <cstdint>
#include <span>

namespace image {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Length in bytes, as known when the source was opened.
  virtual std::int64_t Size() const = 0;
  // Copies up to `n` bytes from `offset` to `dst`; returns how many (fewer only where
  // the source ends). Throws DecodeError (Unreadable) when the medium fails.
  virtual std::size_t ReadAt(std::int64_t offset, std::uint8_t* dst, std::size_t n) = 0;
};

// Bytes already in memory (tests, fuzzing); the caller keeps them alive.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::size_t ReadAt(std::int64_t offset, std::uint8_t* dst, std::size_t n) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace image
