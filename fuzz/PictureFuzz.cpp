// Arbitrary bytes as a picture file, through the program's own road: the toolkit's
// picture loader (our BMP decoder; Qt's decoders for other formats, behind our size
// checks), then the scan into the fixed 1,000,000-slot tables. A file is either
// refused with a PictureError of a known kind or decoded to a picture the scan takes;
// our decoder gives the same outcome from memory as from the file; the scan never
// writes past its tables, keeps every invariant of its lists, its one-pass form gives
// exactly what the two-step form gives, and every vector kernel gives what the
// portable one gives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "platform/image/BmpDecoder.h"
#include "platform/image/BmpInfo.h"
#include "platform/image/ImageError.h"
#include "platform/qt/Toolkit.h"
#include "rgnfile/RunRec.h"
#include "scan/PixelScan.h"
#include "scan/ShapeChunk.h"

namespace {

using rgnfile::kTableLast;
using rgnfile::RunRec;
using scan::PixelRec;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string g_path;
std::u16string g_path16;

constexpr PixelRec kPixelGuard{0x5A5A5A5A, 0x5A5A5A5A};
constexpr RunRec kRunGuard{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A};

struct Tables {
  std::unique_ptr<PixelRec[]> pixels{new PixelRec[kTableLast + 2]()};
  std::unique_ptr<RunRec[]> runs{new RunRec[kTableLast + 2]()};
  void Guard() {
    pixels[kTableLast + 1] = kPixelGuard;
    runs[kTableLast + 1] = kRunGuard;
  }
  void CheckGuard() const {
    Check(pixels[kTableLast + 1].X == kPixelGuard.X && pixels[kTableLast + 1].Y == kPixelGuard.Y);
    Check(runs[kTableLast + 1].X == kRunGuard.X && runs[kTableLast + 1].Width == kRunGuard.Width);
    Check(pixels[0].X == 0 && pixels[0].Y == 0);
    Check(runs[0].X == 0 && runs[0].Y == 0 && runs[0].Width == 0);
  }
};

void CheckLists(const Tables& t, std::int32_t pixelCount, std::int32_t runCount, std::int32_t w,
                std::int32_t h) {
  Check(pixelCount >= 0 && pixelCount <= kTableLast);
  Check(runCount >= 0 && runCount <= pixelCount);
  for (std::int32_t i = 1; i <= pixelCount; ++i) {
    const PixelRec& p = t.pixels[i];
    Check(p.X >= 1 && p.X <= w - 1 && p.Y >= 1 && p.Y <= h - 1);
    if (i > 1) {
      const PixelRec& q = t.pixels[i - 1];
      Check(q.Y < p.Y || (q.Y == p.Y && q.X < p.X));
    }
  }
  std::int64_t widths = 0;
  for (std::int32_t i = 1; i <= runCount; ++i) {
    const RunRec& r = t.runs[i];
    Check(r.Width >= 1 && r.X >= 1 && r.X + r.Width <= w && r.Y >= 1 && r.Y <= h - 1);
    if (i > 1) {
      const RunRec& q = t.runs[i - 1];
      Check(q.Y < r.Y || (q.Y == r.Y && q.X + q.Width < r.X));
    }
    widths += r.Width;
  }
  Check(widths == pixelCount);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int qtArgc = 1;
  static char* qtArgv[] = {(*argv)[0], nullptr};
  static qtk::Toolkit toolkit(qtArgc, qtArgv);
  const char* dir = std::getenv("TMPDIR");
  g_path = std::string(dir ? dir : "/tmp") + "/picture_fuzz_" + std::to_string(getpid()) + ".bmp";
  g_path16.assign(g_path.begin(), g_path.end());
  (void)argc;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tables twoStep;
  static Tables onePass;

  FILE* f = std::fopen(g_path.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);

  // Our decoder straight from memory, for the comparison below.
  const bool bmp = image::HasBmpSignature({data, size});
  image::Bitmap fromMemory;
  int memoryFailure = -1;
  if (bmp) {
    image::MemorySource source({data, size});
    try {
      fromMemory = image::DecodeBmp(source);
    } catch (const image::DecodeError& e) {
      memoryFailure = static_cast<int>(e.kind());
    }
  }

  forms::Picture picture;
  try {
    picture = forms::LoadPicture(g_path16);
  } catch (const forms::PictureError& e) {
    using Kind = forms::PictureError::Kind;
    Check(e.kind() == Kind::NotAPicture || e.kind() == Kind::Unreadable ||
          e.kind() == Kind::TooLarge);
    if (bmp) {
      const Kind expected =
          memoryFailure == static_cast<int>(image::DecodeFailure::TooLarge)      ? Kind::TooLarge
          : memoryFailure == static_cast<int>(image::DecodeFailure::NotAPicture) ? Kind::NotAPicture
                                                                                 : Kind::Unreadable;
      Check(memoryFailure >= 0 && e.kind() == expected);
    }
    return 0;
  }
  if (bmp) {
    Check(memoryFailure < 0 && fromMemory.width == picture.Width() &&
          fromMemory.height == picture.Height());
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
      Check(std::memcmp(fromMemory.pixels.get() + static_cast<std::ptrdiff_t>(y) * fromMemory.width,
                        picture.Bits() + y * picture.Stride(),
                        static_cast<std::size_t>(picture.Width()) * 4) == 0);
    }
  }
  Check(!picture.IsEmpty() && picture.Width() >= 1 && picture.Height() >= 1);
  Check(picture.Stride() >= picture.Width());
  const scan::PixelView view{picture.Bits(), picture.Width(), picture.Height(), picture.Stride()};
  const std::int32_t w = view.width, h = view.height;

  // As the main window scans: pixels first, then their runs.
  twoStep.Guard();
  std::int32_t pixelCount = 0, runCount = 0;
  const scan::ScanStatus status = scan::CollectShapePixels(view, twoStep.pixels.get(), pixelCount);
  if (status == scan::ScanStatus::Ok) {
    scan::MergeRuns(twoStep.pixels.get(), pixelCount, twoStep.runs.get(), runCount);
    CheckLists(twoStep, pixelCount, runCount, w, h);
  } else {
    Check(pixelCount == kTableLast);
    Check(static_cast<std::int64_t>(w - 1) * (h - 1) > kTableLast);
  }
  twoStep.CheckGuard();

  // The one-pass scan gives the same lists.
  onePass.Guard();
  std::int32_t pixelCount1 = -1, runCount1 = -1;
  const scan::ScanStatus status1 =
      scan::ScanShape(view, onePass.pixels.get(), pixelCount1, onePass.runs.get(), runCount1);
  onePass.CheckGuard();
  Check(status1 == status);
  if (status == scan::ScanStatus::Ok) {
    Check(pixelCount1 == pixelCount && runCount1 == runCount);
    for (std::int32_t i = 1; i <= pixelCount; ++i)
      Check(onePass.pixels[i].X == twoStep.pixels[i].X &&
            onePass.pixels[i].Y == twoStep.pixels[i].Y);
    for (std::int32_t i = 1; i <= runCount; ++i)
      Check(onePass.runs[i].X == twoStep.runs[i].X && onePass.runs[i].Y == twoStep.runs[i].Y &&
            onePass.runs[i].Width == twoStep.runs[i].Width);
  }

  // Each other kernel (the vector ones against the portable one) gives the same lists.
  using scan::detail::Kernel;
  static Tables other;
  const Kernel fastest = scan::detail::ActiveKernel();
  for (Kernel k : {Kernel::Portable, Kernel::Sse2, Kernel::Avx2}) {
    if (k == fastest || !scan::detail::UseKernel(k)) continue;
    other.Guard();
    std::int32_t pixelCount2 = -1, runCount2 = -1;
    Check(scan::ScanShape(view, other.pixels.get(), pixelCount2, other.runs.get(), runCount2) ==
          status);
    other.CheckGuard();
    if (status != scan::ScanStatus::Ok) continue;  // a full table: only the status counts
    Check(pixelCount2 == pixelCount1 && runCount2 == runCount1);
    for (std::int32_t i = 1; i <= pixelCount1; ++i)
      Check(other.pixels[i].X == onePass.pixels[i].X && other.pixels[i].Y == onePass.pixels[i].Y);
    for (std::int32_t i = 1; i <= runCount1; ++i)
      Check(other.runs[i].X == onePass.runs[i].X && other.runs[i].Y == onePass.runs[i].Y &&
            other.runs[i].Width == onePass.runs[i].Width);
  }
  scan::detail::UseKernel(fastest);
  return 0;
}
