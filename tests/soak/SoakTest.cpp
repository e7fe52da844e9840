// One long run of the program on a real X server: creations and test displays take
// turns on bitmaps that keep changing, the preview is shown, reshaped in place and
// clicked away (a real click through the X server), and failing inputs come between.
// Every 100 rounds the layer's handles, the open descriptors, the resident memory and
// the X server's resources for the program are sampled; after the first sample none
// may grow beyond a small fixed allowance.
//
//   RGN_SOAK_ROUNDS=2000 build/tests/soak/soak_test     (on a display; the default is 2000)
// ./test runs it with a short count (label soak).
#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Types.h"
#include "platform/qt/ClientArea.h"
#include "platform/qt/FormWindow.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "tests/app/AppTestSupport.h"
#include "tests/soak/XClient.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;
using apptest::U16;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the allocator's quarantine makes memory no figure
#else
constexpr bool kSanitized = false;
#endif

// Growth allowed after the first sample.
constexpr long kDescriptorAllowance = 2;
constexpr long kWindowAllowance = 2;
constexpr long kPixmapAllowance = 4;
constexpr long kOtherXAllowance = 8;  // every other X resource together
constexpr long kPixmapByteAllowance = 4L << 20;
constexpr long kRssAllowanceKb = 16 * 1024;
constexpr int kSampleEvery = 100;

// Without a display the toolkit starts offscreen, and the test says it was skipped.
const bool kPlatformChosen = [] {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return true;
}();

int Rounds() {
  const char* env = std::getenv("RGN_SOAK_ROUNDS");
  const int n = env ? std::atoi(env) : 2000;
  return n > 0 ? n : 2000;
}

long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

long Descriptors() {
  long n = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

struct Sample {
  int round = 0;
  long freeFile = 0, descriptors = 0, regions = 0, blocks = 0, rssKb = 0;
  long windows = 0, pixmaps = 0, otherX = 0, pixmapBytes = 0;
};

Sample Take(int round, soak::XClient& x) {
  Sample s;
  s.round = round;
  s.freeFile = forms::FreeFile();
  s.descriptors = Descriptors();
  s.regions = static_cast<long>(win32::LiveRegionCount());
  s.blocks = static_cast<long>(win32::GlobalBlocksInUse());
  s.rssKb = RssKb();
  for (const auto& [type, count] : x.Resources()) {
    if (type == "WINDOW") {
      s.windows = count;
    } else if (type == "PIXMAP") {
      s.pixmaps = count;
    } else {
      s.otherX += count;
    }
  }
  s.pixmapBytes = static_cast<long>(x.PixmapBytes());
  return s;
}

void Print(const Sample& s) {
  std::printf(
      "[soak] round %5d  file# %2ld  fds %3ld  regions %3ld  blocks %2ld  rss %7ld kB"
      "  X windows %3ld  pixmaps %3ld  other %3ld  pixmap bytes %8ld\n",
      s.round, s.freeFile, s.descriptors, s.regions, s.blocks, s.rssKb, s.windows, s.pixmaps,
      s.otherX, s.pixmapBytes);
  std::fflush(stdout);
}

// A bitmap drawn by a function from (x, y) to a legend character. Every one has a solid
// block at (10..20, 10..20) of its client area, where the preview is clicked.
rgntest::AsciiRows Draw(int w, int h, const std::function<char(int, int)>& at) {
  rgntest::AsciiRows rows(std::size_t(h), std::string(std::size_t(w), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rows[std::size_t(y)][std::size_t(x)] =
          (x >= 10 && x < 21 && y >= 10 && y < 21) ? 'r' : at(x, y);
  return rows;
}

// Bitmaps of many sizes and kinds: discs, rings, stripes, checkerboards, noise.
rgntest::AsciiRows VariedBitmap(std::mt19937& rng) {
  const int w = 24 + int(rng() % 280), h = 24 + int(rng() % 200);
  const char colours[] = {'#', 'r', 'g', 'b', 'w'};
  const char c = colours[rng() % 5];
  const int kind = int(rng() % 5);
  const unsigned seed = rng();
  return Draw(w, h, [=](int x, int y) {
    const int dx = x - w / 2, dy = y - h / 2, r2 = dx * dx + dy * dy, m = std::min(w, h) / 2;
    switch (kind) {
      case 0: return r2 < m * m ? c : '.';
      case 1: return r2 < m * m && r2 > m * m / 4 ? c : '.';
      case 2: return (y / 3) % 2 ? c : '.';
      case 3: return (x + y) % 2 ? c : '.';
      default:
        return ((unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ seed) % 3 == 0 ? c : '.';
    }
  });
}

// The preview window on screen, or nullptr.
qtk::FormWindow* VisiblePreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QStringLiteral("TestRgn"))
      if (auto* fw = dynamic_cast<qtk::FormWindow*>(w)) return fw;
  return nullptr;
}

// Runs the program's events until `done` or two seconds have passed.
bool RunEventsUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class Soak : public testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs an X display (runs on "
                   << QGuiApplication::platformName().toStdString() << ")";
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    x = std::make_unique<soak::XClient>(xcb_get_setup(x11->connection())->resource_id_base);
    form.Show();
    ASSERT_TRUE(RunEventsUntil([&] { return form.IsLoaded(); }));
  }

  // One click of a command button; exactly `boxes` message boxes, the last one `text`
  // (when given), and the default pointer back.
  void Click(forms::CommandButton& button, std::size_t boxes, const char16_t* text, int round,
             const char* what) {
    messages.clear();
    button.PerformClick();
    ASSERT_EQ(messages.boxes().size(), boxes)
        << "round " << round << " (" << what
        << "): " << (messages.boxes().empty() ? "" : apptest::Utf8(messages.boxes().back().text));
    if (text) {
      ASSERT_EQ(messages.boxes().back().text, text) << "round " << round << " (" << what << ")";
    }
    ASSERT_EQ(form.MousePointer(), forms::MousePointerKind::Default) << "round " << round;
  }

  apptest::TempDir dir;
  rgntest::ScriptedMessageBox messages;
  app::MainForm form;
  std::unique_ptr<soak::XClient> x;
};

TEST_F(Soak, CreationsAndTestDisplaysLeaveNothingBehind) {
  const int rounds = Rounds();
  std::mt19937 rng(20261220);
  constexpr int kBitmaps = 12;
  std::vector<fs::path> bitmaps;
  for (int i = 0; i < kBitmaps; ++i) {
    bitmaps.push_back(dir / ("b" + std::to_string(i) + ".bmp"));
    rgntest::WriteAsciiBitmap(bitmaps.back(), VariedBitmap(rng));
  }
  rgntest::WriteAsciiBitmap(dir / "white.bmp", {"....", "....", "...."});
  rgntest::WriteBytes(dir / "broken.bmp", {'B', 'M', 0, 1, 2, 3});
  const fs::path project = dir / "out.rgp";

  std::vector<Sample> samples;
  int previewsClicked = 0, reshapes = 0, failures = 0;
  for (int round = 1; round <= rounds; ++round) {
    // The bitmaps keep changing: one is drawn anew every few rounds.
    if (round % 7 == 0) rgntest::WriteAsciiBitmap(bitmaps[rng() % kBitmaps], VariedBitmap(rng));
    const fs::path& bitmap = bitmaps[std::size_t(round) % kBitmaps];

    if (round % 10 == 5) {
      // A failing input: each ends in one error message and changes nothing.
      ++failures;
      switch ((round / 10) % 5) {
        case 0:
          form.Text1.Text(U16(project));
          form.Text2.Text(U16(dir / "missing.bmp"));
          Click(form.Command3, 1, nullptr, round, "missing bitmap");
          break;
        case 1:
          form.Text1.Text(U16(project));
          form.Text2.Text(U16(dir / "broken.bmp"));
          Click(form.Command4, 1, nullptr, round, "unreadable bitmap");
          break;
        case 2:
          form.Text1.Text(U16(dir / "no such folder" / "out.rgp"));
          form.Text2.Text(U16(bitmap));
          Click(form.Command3, 1, nullptr, round, "unwritable project file");
          break;
        case 3:
          form.Text2.Text(u"");
          Click(form.Command4, 1, app::kMissingInput, round, "empty bitmap field");
          break;
        default:
          form.Text2.Text(U16(dir / "white.bmp"));
          Click(form.Command4, 1, nullptr, round, "bitmap without shape");
          break;
      }
    } else if (round % 2 == 1) {
      form.Text1.Text(U16(project));
      form.Text2.Text(U16(bitmap));
      Click(form.Command3, 1, app::kFinished, round, "creation");
    } else {
      form.Text2.Text(U16(bitmap));
      const bool wasUp = VisiblePreview() != nullptr;
      Click(form.Command4, 0, nullptr, round, "test display");
      qtk::FormWindow* preview = nullptr;
      ASSERT_TRUE(RunEventsUntil([&] {
        preview = VisiblePreview();
        return preview && preview->windowHandle() && preview->windowHandle()->isExposed();
      })) << "round "
          << round << ": no preview on screen";
      if (wasUp) ++reshapes;
      // Every other preview stays up, so the next test display reshapes it in place;
      // the others are clicked away on the block every bitmap has.
      if (round % 4 == 0) {
        const QPoint at = preview->client()->mapToGlobal(QPoint(15, 15));
        x->Click(at.x(), at.y());
        ASSERT_TRUE(RunEventsUntil([] { return VisiblePreview() == nullptr; }))
            << "round " << round << ": a click on the shape did not hide the preview";
        ++previewsClicked;
      }
    }
    if (round % kSampleEvery == 0) {
      QCoreApplication::processEvents();
      samples.push_back(Take(round, *x));
      Print(samples.back());
    }
  }
  std::printf(
      "[soak] %d rounds: %d previews clicked away, %d reshaped in place, %d failing inputs\n",
      rounds, previewsClicked, reshapes, failures);

  ASSERT_FALSE(samples.empty()) << "fewer rounds than one sample";
  const Sample& base = samples.front();
  for (const Sample& s : samples) {
    SCOPED_TRACE("round " + std::to_string(s.round));
    EXPECT_EQ(s.freeFile, base.freeFile);
    EXPECT_EQ(s.blocks, base.blocks);
    EXPECT_EQ(s.regions, base.regions);  // every sample right after a preview was clicked away
    EXPECT_LE(s.descriptors, base.descriptors + kDescriptorAllowance);
    EXPECT_LE(s.windows, base.windows + kWindowAllowance);
    EXPECT_LE(s.pixmaps, base.pixmaps + kPixmapAllowance);
    EXPECT_LE(s.otherX, base.otherX + kOtherXAllowance);
    EXPECT_LE(s.pixmapBytes, base.pixmapBytes + kPixmapByteAllowance);
    if (!kSanitized) {
      EXPECT_LE(s.rssKb, base.rssKb + kRssAllowanceKb);
    }
  }
}

}  // namespace
