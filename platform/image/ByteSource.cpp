/*
 * Copies from a span in memory, cut to what remains; the range check comes first so that the size
 * subtraction cannot wrap.
 */
#include "platform/image/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace image {

std::size_t MemorySource::ReadAt(std::int64_t offset, std::uint8_t* dst, std::size_t n) {
  if (offset < 0 || offset >= Size()) return 0;
  const std::size_t at = static_cast<std::size_t>(offset);
  const std::size_t count = std::min(n, bytes_.size() - at);
  std::memcpy(dst, bytes_.data() + at, count);
  return count;
}

}  // namespace image
