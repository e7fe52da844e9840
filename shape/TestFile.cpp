/*
 * Writes the test display's region file, trying the program's folder first and the user's cache
 * folder only after a forms::FileError. Each candidate path is checked against the bitmap's path
 * before its write. The first error is held across the second attempt, because it is the one
 * thrown when both fail.
 */
#include "shape/TestFile.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/forms/FileIdentity.h"
#include "platform/forms/TextFile.h"
#include "rgnfile/RgpWriter.h"

namespace shape {
namespace {

std::filesystem::path CacheFolder() {
  // A relative value is passed over, since the result would depend on the current folder; /c gives
  // /c/rgnform.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "rgnform";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "rgnform";
  return {};
}

}  // namespace

std::u16string CacheTestFilePath() {
  const std::filesystem::path folder = CacheFolder();
  if (folder.empty()) return {};
  try {
    return (folder / "RgnTest.rgp").u16string();
  } catch (const std::exception&) {
    return {};  // the environment's path is no UTF-8 text
  }
}

std::u16string WriteTestFile(const std::u16string& appFolder, const rgnfile::RunRec* Runs,
                             std::int32_t RunCount, const std::u16string& bitmapPath) {
  std::u16string primary = appFolder + u"/" + kTestFileName;
  // Stands outside the try, so a refusal goes straight to the caller and never leads to the
  // fallback.
  forms::RefuseSameFile(primary, bitmapPath);
  std::exception_ptr primaryError;
  try {
    rgnfile::WriteRgpFile(primary, Runs, RunCount, 1, forms::OutputDurability::Scratch);
    return primary;
  } catch (const forms::FileError&) {
    primaryError = std::current_exception();
  }
  std::u16string fallback = CacheTestFilePath();
  if (fallback.empty()) std::rethrow_exception(primaryError);
  forms::RefuseSameFile(fallback, bitmapPath);
  // ec is not looked at: if the folder is still missing, the write below fails and the first error
  // is rethrown.
  std::error_code ec;
  std::filesystem::create_directories(CacheFolder(), ec);
  try {
    rgnfile::WriteRgpFile(fallback, Runs, RunCount, 1, forms::OutputDurability::Scratch);
  } catch (const forms::FileError&) {
    std::rethrow_exception(primaryError);  // the place the user expects the file
  }
  return fallback;
}

}  // namespace shape
