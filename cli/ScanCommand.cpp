#include "cli/ScanCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "app/ScanOverflow.h"
#include "cli/Failure.h"
#include "cli/Language.h"
#include "cli/Progress.h"
#include "platform/forms/FileError.h"
#include "platform/forms/FileIdentity.h"
#include "platform/forms/OutputBatch.h"
#include "platform/forms/Utf8.h"
#include "rgnfile/RgpWriter.h"
#include "scan/KeyedScan.h"
#include "scan/PixelScan.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// NAME.rgp for NAME.ext: the last extension is replaced (a name without one gets it).
std::u16string RgpName(const std::u16string& bitmap) {
  const std::size_t slash = bitmap.rfind(u'/');
  const std::size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  std::u16string name = bitmap.substr(start);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  return name + u".rgp";
}

std::u16string Folder(const std::u16string& bitmap) {
  const std::size_t slash = bitmap.rfind(u'/');
  return slash == std::u16string::npos ? std::u16string() : bitmap.substr(0, slash + 1);
}

// The main window's tables: kTableLast + 1 slots each, zero pages until used, one
// pair per worker for the whole batch.
struct Tables {
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<scan::PixelRec[], Free> Pixels{
      static_cast<scan::PixelRec*>(std::calloc(rgnfile::kTableLast + 1, sizeof(scan::PixelRec)))};
  std::unique_ptr<rgnfile::RunRec[], Free> Runs{
      static_cast<rgnfile::RunRec*>(std::calloc(rgnfile::kTableLast + 1, sizeof(rgnfile::RunRec)))};
  std::int32_t PixelCount = 0;
  std::int32_t RunCount = 0;
};

// One bitmap as the main window's creation command does it (for default options); its
// text goes to the batch, which puts it in place.
void ScanOne(std::size_t index, const std::u16string& bitmap, const std::u16string& output,
             const ScanRequest& request, const Platform& platform, Tables& t,
             forms::OutputBatch& batch) {
  forms::RefuseSameFile(output, bitmap);
  const bool alpha = request.key.alphaBelow > 0 && platform.loadWithAlpha;
  // Each bitmap is decoded once: the toolkit's kept last picture would only be passed
  // from thread to thread.
  const forms::Picture picture =
      alpha ? platform.loadWithAlpha(bitmap) : forms::LoadPictureUncached(bitmap);
  const scan::PixelView view{picture.Bits(), picture.Width(), picture.Height(), picture.Stride()};
  t.PixelCount = 0;
  t.RunCount = 0;
  if (request.key.IsDefault()) {
    if (scan::CollectShapePixels(view, t.Pixels.get(), t.PixelCount) ==
        scan::ScanStatus::TooManyPixels)
      throw app::ScanOverflow(bitmap, rgnfile::kTableLast);
    scan::MergeRuns(t.Pixels.get(), t.PixelCount, t.Runs.get(), t.RunCount);
  } else if (scan::KeyedScan(view, request.key, t.Runs.get(), t.RunCount) ==
             scan::ScanStatus::TooManyPixels) {
    throw app::ScanOverflow(bitmap, rgnfile::kTableLast);
  }
  batch.Write(index, output, rgnfile::FormatRgpText(t.Runs.get(), t.RunCount));
}

// The path of `output` with its folder's links and dots resolved. The folder is
// resolved once for all its files (a batch mostly has one); the file itself only when
// it is a symbolic link.
std::string OutputKey(const std::string& output, std::map<std::string, std::string>& folders) {
  struct ::stat st {};
  std::error_code ec;
  if (::lstat(output.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    const fs::path p = fs::weakly_canonical(fs::path(output), ec);
    return ec ? output : p.string();
  }
  const std::size_t slash = output.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : output.substr(0, slash);
  auto [at, made] = folders.try_emplace(folder);
  if (made) {
    const fs::path p = fs::weakly_canonical(fs::path(folder), ec);
    at->second = ec ? folder : p.string();
    if (at->second.empty() || at->second.back() != '/') at->second += '/';
  }
  return at->second + output.substr(slash == std::string::npos ? 0 : slash + 1);
}

// Two bitmaps of one batch whose project files would be the same file: the later
// ones are refused, so no result overwrites another.
std::vector<bool> SharedOutputs(const std::vector<std::u16string>& outputs) {
  std::vector<bool> shared(outputs.size(), false);
  if (outputs.size() < 2) return shared;
  std::map<std::string, std::size_t> seen;
  std::map<std::string, std::string> folders;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!seen.emplace(OutputKey(forms::ToUtf8(outputs[i]), folders), i).second) shared[i] = true;
  }
  return shared;
}

}  // namespace

std::vector<std::u16string> ScanOutputs(const ScanRequest& request) {
  if (!request.output.empty() && request.bitmaps.size() != 1) {
    throw UsageError(
        Say("-o はビットマップが 1 つのときだけ使えます。複数のときは -d を使ってください。",
            "-o takes exactly one bitmap; use -d for several."));
  }
  std::vector<std::u16string> outputs;
  for (const std::u16string& bitmap : request.bitmaps) {
    if (!request.output.empty()) {
      outputs.push_back(request.output);
    } else if (!request.outputDir.empty()) {
      std::u16string dir = request.outputDir;
      if (dir.back() != u'/') dir += u'/';
      outputs.push_back(dir + RgpName(bitmap));
    } else {
      outputs.push_back(Folder(bitmap) + RgpName(bitmap));
    }
  }
  return outputs;
}

int RunScan(const ScanRequest& request, const Platform& platform) {
  const std::vector<std::u16string> outputs = ScanOutputs(request);
  int folderError = 0;
  if (!request.outputDir.empty()) {
    // The output folder is made when missing; when it cannot be, each file says why
    // (its own open would only find the folder missing).
    std::error_code ec;
    fs::create_directories(fs::path(forms::ToUtf8(request.outputDir)), ec);
    folderError = ec.value();
  }
  const std::vector<bool> shared = SharedOutputs(outputs);
  const std::size_t total = request.bitmaps.size();
  std::shared_ptr<void> pictures = platform.startPictures ? platform.startPictures() : nullptr;

  unsigned jobs =
      request.jobs != 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, total));
  jobs = std::max(jobs, 1u);

  Progress progress(total, !request.quiet && StdoutIsTerminal());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  // A bitmap counts as done once its project file is in place or has failed.
  forms::OutputBatch batch([&](std::size_t, const std::exception_ptr& error) {
    if (error) {
      failed = true;
      progress.Fail(FailureText(error));
    }
    progress.Tick();
  });
  auto work = [&] {
    std::unique_ptr<Tables> tables;
    for (std::size_t i = next++; i < total; i = next++) {
      try {
        if (shared[i]) {
          throw TaskError(Say("ファイル「" + PathText(outputs[i]) +
                                  "」はほかのビットマップの出力と重なるため、ビットマップ「" +
                                  PathText(request.bitmaps[i]) + "」のリージョンは書き込みません。",
                              "project file '" + PathText(outputs[i]) +
                                  "' is also the output of another bitmap: bitmap '" +
                                  PathText(request.bitmaps[i]) + "' is not written there."));
        }
        if (folderError != 0)
          throw forms::FileError(forms::FileOp::Create, outputs[i], folderError);
        if (!tables) {
          tables = std::make_unique<Tables>();
          if (!tables->Pixels || !tables->Runs) throw std::bad_alloc();
        }
        ScanOne(i, request.bitmaps[i], outputs[i], request, platform, *tables, batch);
      } catch (...) {
        failed = true;
        progress.Fail(FailureText(std::current_exception()));
        progress.Tick();
      }
    }
  };
  if (jobs == 1) {
    work();
  } else {
    std::vector<std::jthread> workers;
    for (unsigned w = 0; w < jobs; ++w) workers.emplace_back(work);
  }
  batch.Finish();
  progress.Finish();
  return failed ? 1 : 0;
}

}  // namespace cli
