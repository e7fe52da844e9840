#include "cli/WindowCommands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/Failure.h"
#include "cli/Language.h"
#include "cli/ShapeFile.h"
#include "platform/forms/App.h"
#include "platform/forms/Utf8.h"
#include "platform/x11/ForeignWindow.h"
#include "shape/RgnShapeError.h"
#include "shape/RgnShaper.h"
#include "shape/TestRgn.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The preview; a click hides it, frees its region and ends the tool.
class ShowWindow : public shape::TestRgn {
 public:
  void Form_Click() override {
    TestRgn::Form_Click();
    std::fflush(stdout);
    forms::End();
  }
};

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool HaveDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

// A 1 x 1 white bitmap: the preview's picture when none is given. Its one pixel lies in
// row 0, which no shape covers, so the whole shape shows the background colour.
fs::path WriteBlankBitmap(const fs::path& folder) {
  const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0,    54,   0,    0, 0,  40,
                               0,   0,   0,  1, 0, 0, 0, 1, 0, 0,    0,    1,    0, 24, 0,
                               0,   0,   0,  0, 4, 0, 0, 0, 0, 0,    0,    0,    0, 0,  0,
                               0,   0,   0,  0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  fs::path path = folder / "blank.bmp";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  return path;
}

}  // namespace

int RunShow(const std::u16string& rgpPath, const std::u16string& bitmapPath,
            const Platform& platform, int& argc, char** argv) {
  if (!HaveDisplay()) throw x11::ForeignWindowError(x11::ForeignErrorKind::NoDisplay, "");
  // Where only an X display is named, the toolkit will take it: one that does not answer
  // is told here, as apply tells it (the toolkit would abort the program).
  if (!Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    const x11::ForeignDisplay probe;  // throws NoDisplay
  }
  ReadShapeFile(rgpPath);  // a bad file is told before any window opens
  std::shared_ptr<void> toolkit = platform.startWindows(argc, argv);
  ShowWindow preview;
  if (!bitmapPath.empty()) {
    shape::RgnShaper::ApplyRgnFile(preview, rgpPath, bitmapPath);
  } else {
    char pattern[] = "/tmp/rgnform-show-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (folder == nullptr) throw std::runtime_error("cannot make a temporary folder");
    const fs::path blank = WriteBlankBitmap(folder);
    try {
      shape::RgnShaper::ApplyRgnFile(preview, rgpPath, forms::FromFileName(blank.string()));
    } catch (...) {
      fs::remove_all(folder);
      throw;
    }
    fs::remove_all(folder);  // the picture is held in memory now
  }
  return forms::RunApplication(preview);
}

int RunApply(const ApplyRequest& request) {
  x11::ForeignDisplay display;
  const x11::WindowId window =
      request.window ? display.ById(*request.window) : display.ByTitle(*request.title);
  if (request.reset) {
    display.Reset(window);
    return 0;
  }
  const ShapeFile shape = ReadShapeFile(request.rgpPath);
  // A shape with no pixel inside the window would make it vanish for good.
  int width = 0, height = 0;
  display.Size(window, width, height);
  win32::Region inside(
      win32::RECT{-request.dx, -request.dy, width - request.dx, height - request.dy});
  inside.Combine(shape.region, win32::RegionOp::And);
  if (inside.IsEmpty())
    throw shape::RgnShapeError(shape::RgnShapeErrorKind::EmptyShape, request.rgpPath);
  display.Shape(window, shape.region.Rects(), request.dx, request.dy);
  return 0;
}

}  // namespace cli
