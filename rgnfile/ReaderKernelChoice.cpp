// Which way the reader goes through a text: the fastest the processor has, unless a
// test or a benchmark picks another.
#include "rgnfile/RgpLineKernel.h"

namespace rgnfile::detail {
namespace {

Kernel Fastest() { return HasLineKernel() ? Kernel::Lines : Kernel::Fields; }

// Chosen on first use, not during static start-up (the processor check needs the
// runtime's CPU data).
Kernel& Chosen() {
  static Kernel kernel = Fastest();
  return kernel;
}

}  // namespace

bool KernelAvailable(Kernel k) {
  switch (k) {
    case Kernel::Bytes:
    case Kernel::Fields: return true;
    case Kernel::Lines: return HasLineKernel();
  }
  return false;
}

Kernel ActiveKernel() { return Chosen(); }

bool UseKernel(Kernel k) {
  if (!KernelAvailable(k)) return false;
  Chosen() = k;
  return true;
}

}  // namespace rgnfile::detail
