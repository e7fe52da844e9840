// Which kernel the scan runs: the fastest the processor has, unless a test or a
// benchmark picks another.
#include "scan/ShapeChunk.h"

namespace scan::detail {
namespace {

constexpr bool kSse2Built =
#if defined(__x86_64__) && defined(__SSE2__)
    true;
#else
    false;
#endif

Kernel Fastest() {
  if (CpuHasAvx2()) return Kernel::Avx2;
  if (kSse2Built) return Kernel::Sse2;
  return Kernel::Portable;
}

// Chosen on first use, not during static start-up (the processor check needs the
// runtime's CPU data).
Kernel& Chosen() {
  static Kernel kernel = Fastest();
  return kernel;
}

}  // namespace

bool KernelAvailable(Kernel k) {
  switch (k) {
    case Kernel::Portable: return true;
    case Kernel::Sse2: return kSse2Built;
    case Kernel::Avx2: return CpuHasAvx2();
  }
  return false;
}

Kernel ActiveKernel() { return Chosen(); }

bool UseKernel(Kernel k) {
  if (!KernelAvailable(k)) return false;
  Chosen() = k;
  return true;
}

}  // namespace scan::detail
