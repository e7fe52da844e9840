// The creation command as the user runs it: the click on 作成開始, the messages, the
// mouse pointer, the progress window and the bytes of the project file; and every way
// it can fail.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "app/RgnStart.h"
#include "platform/forms/App.h"
#include "platform/forms/FileSeam.h"
#include "platform/qt/QtWindows.h"
#include "platform/win32/MessageBoxUi.h"
#include "tests/app/AppFixture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/HandleCounts.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::U16;
using apptest::Utf8;
using apptest::WriteFile;

// Rows 1..2, columns 1..5: white black black white red / all black. Row 0 and
// column 0 are black too, and must not count.
const rgntest::AsciiRows& kWorkedExample = apptest::kExampleArt;
const std::string& kWorkedExampleRgp = apptest::kExampleRgp;

// What the command showed at the moment of its one message pass.
struct DuringScan {
  bool sampled = false;
  forms::MousePointerKind pointer{};
  bool progressVisible = false;
  float progressWidthPixels = 0, progressHeightPixels = 0;
  float pictureWidth = 0, pictureHeight = 0;
  QImage shown;  // the progress window's client area as painted
};

class CreateCommandTest : public apptest::AppFixture {
 protected:
  // Clicks 作成開始 and records what the scan's message pass shows; `alsoDuringScan`
  // runs there too.
  DuringScan ClickCreate(std::function<void()> alsoDuringScan = {}) {
    DuringScan seen;
    // Fires in the first message pass, which is the scan's; dropped if none came.
    QTimer sampler;
    sampler.setSingleShot(true);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      seen.sampled = true;
      seen.pointer = form.MousePointer();
      if (app::RgnStart* progress = form.LoadedProgressWindow()) {
        seen.progressVisible = forms::IsTrue(progress->Visible());
        seen.progressWidthPixels = progress->Width() / forms::TwipsPerPixelX();
        seen.progressHeightPixels = progress->Height() / forms::TwipsPerPixelY();
        seen.pictureWidth = progress->Picture1.ScaleWidth();
        seen.pictureHeight = progress->Picture1.ScaleHeight();
        if (QWidget* window = qtk::WidgetFor(progress->hWnd())) {
          seen.shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
      }
      if (alsoDuringScan) alsoDuringScan();
    });
    sampler.start(0);
    Click();
    return seen;
  }
};

TEST_F(CreateCommandTest, WritesTheRunsByteForByte) {
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  Fill(dir / "a.rgp", dir / "a.bmp");
  const DuringScan seen = ClickCreate();

  EXPECT_EQ(ReadFile(dir / "a.rgp"), kWorkedExampleRgp);
  ExpectFinished();
  ASSERT_TRUE(seen.sampled) << "the scan let no message run";
  EXPECT_EQ(seen.pointer, forms::MousePointerKind::Hourglass);
  EXPECT_TRUE(seen.progressVisible);
  EXPECT_EQ(seen.pictureWidth, 6);
  EXPECT_EQ(seen.pictureHeight, 3);
  EXPECT_EQ(seen.progressWidthPixels, 6 + 20);
  EXPECT_EQ(seen.progressHeightPixels, 3 + 60);
  // The bitmap is painted inside Picture1's 2-pixel border at (8, 24), under Label1.
  ASSERT_FALSE(seen.shown.isNull());
  const int px = 8 + 2, py = 24 + 2;
  EXPECT_EQ(seen.shown.pixel(px + 0, py + 0), qRgb(0, 0, 0));
  EXPECT_EQ(seen.shown.pixel(px + 1, py + 1), qRgb(255, 255, 255));
  EXPECT_EQ(seen.shown.pixel(px + 5, py + 1), qRgb(255, 0, 0));
  EXPECT_EQ(seen.shown.pixel(px + 2, py + 2), qRgb(0, 0, 0));
  // Afterwards: hidden but loaded, keeping the bitmap; the tables hold this scan.
  ASSERT_NE(form.LoadedProgressWindow(), nullptr);
  EXPECT_FALSE(forms::IsTrue(form.LoadedProgressWindow()->Visible()));
  EXPECT_EQ(form.LoadedProgressWindow()->Picture1.ScaleWidth(), 6);
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
  EXPECT_EQ(form.PixelsInUse(), 8);
  EXPECT_EQ(form.RunsInUse(), 3);
  EXPECT_EQ(form.PixelTable()[0].X, 0);
  EXPECT_EQ(form.PixelTable()[0].Y, 0);
  EXPECT_EQ(form.RunTable()[0].Width, 0);
}

// A bitmap without shape pixels gives an empty file and the finished message.
TEST_F(CreateCommandTest, NoShapeGivesAnEmptyFile) {
  const struct {
    const char* name;
    rgntest::AsciiRows rows;
  } cases[] = {
      {"all white", {"....", "....", "...."}},
      {"black only in row 0 and column 0", {"####", "#...", "#..."}},
      {"one pixel wide", {"#", "#", "#"}},
      {"one pixel high", {"#####"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    WriteFile(dir / "e.rgp", "old contents\r\n");
    rgntest::WriteAsciiBitmap(dir / "e.bmp", c.rows);
    Fill(dir / "e.rgp", dir / "e.bmp");
    ClickCreate();
    EXPECT_TRUE(fs::exists(dir / "e.rgp"));
    EXPECT_EQ(fs::file_size(dir / "e.rgp"), 0u);
    ExpectFinished();
  }
}

// An existing, longer file is replaced without a question; a second bitmap leaves
// none of the first one's runs, and the same bitmap gives the same file again.
TEST_F(CreateCommandTest, EachCreationReplacesTheFile) {
  WriteFile(dir / "p.rgp", std::string(500, 'x'));
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  rgntest::WriteAsciiBitmap(dir / "b.bmp", {"...", ".w.", "..."});
  Fill(dir / "p.rgp", dir / "a.bmp");
  ClickCreate();
  EXPECT_EQ(ReadFile(dir / "p.rgp"), kWorkedExampleRgp);
  form.Text2.Text(U16(dir / "b.bmp"));
  ClickCreate();
  EXPECT_EQ(ReadFile(dir / "p.rgp"), " 1; 1; 1\r\n");  // almost white is shape
  form.Text2.Text(U16(dir / "a.bmp"));
  ClickCreate();
  EXPECT_EQ(ReadFile(dir / "p.rgp"), kWorkedExampleRgp);
  EXPECT_EQ(messages.boxes().size(), 3u);
}

TEST_F(CreateCommandTest, EmptyFieldGivesOneMissingInputMessage) {
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  const struct {
    const char* name;
    bool project, bitmap;
  } cases[] = {{"Text1 empty", false, true}, {"Text2 empty", true, false}, {"both", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    form.Text1.Text(c.project ? U16(dir / "m.rgp") : u"");
    form.Text2.Text(c.bitmap ? U16(dir / "a.bmp") : u"");
    const DuringScan seen = ClickCreate();
    ExpectOneError();
    EXPECT_EQ(messages.boxes()[0].text, app::kMissingInput);
    EXPECT_FALSE(fs::exists(dir / "m.rgp"));
    EXPECT_EQ(form.LoadedProgressWindow(), nullptr);
    EXPECT_FALSE(seen.sampled && seen.pointer == forms::MousePointerKind::Hourglass);
  }
}

// Only the empty string is missing: a blank is a (bad) bitmap path, not missing input.
TEST_F(CreateCommandTest, BlankFieldPassesTheCheck) {
  Fill(dir / "s.rgp", " ");
  ClickCreate();
  ExpectOneError();
  EXPECT_NE(messages.boxes()[0].text, app::kMissingInput);
  EXPECT_FALSE(fs::exists(dir / "s.rgp"));
}

// A bitmap that cannot be loaded: the error names the file; the default pointer is
// back; an existing project file keeps its contents; the window works afterwards.
TEST_F(CreateCommandTest, BitmapThatCannotBeLoaded) {
  rgntest::WriteAsciiBitmap(dir / "good.bmp", kWorkedExample);
  const std::string good = ReadFile(dir / "good.bmp");
  WriteFile(dir / "text.bmp", "this is not a picture\n");
  WriteFile(dir / "cut.bmp", good.substr(0, 40));
  WriteFile(dir / "empty.bmp", "");
  fs::create_directory(dir / "folder.bmp");
  const struct {
    const char* name;
    std::string file;
    std::string says;  // a part of the message
  } cases[] = {
      {"missing", "none.bmp", "見つかりません"},
      {"not a picture", "text.bmp", ""},
      {"truncated", "cut.bmp", ""},
      {"empty file", "empty.bmp", ""},
      {"a folder", "folder.bmp", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    WriteFile(dir / "keep.rgp", "old\r\n");
    Fill(dir / "keep.rgp", dir / c.file);
    ClickCreate();
    ExpectOneError();
    EXPECT_NE(LastMessage().find((dir / c.file).string()), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(c.says), std::string::npos) << LastMessage();
    EXPECT_EQ(ReadFile(dir / "keep.rgp"), "old\r\n");
  }
  // Still usable.
  ClearMessages();
  Fill(dir / "keep.rgp", dir / "good.bmp");
  ClickCreate();
  ExpectFinished();
  EXPECT_EQ(ReadFile(dir / "keep.rgp"), kWorkedExampleRgp);
}

// The project file cannot be written: a clear message naming it, the pointer back, an
// existing file with its old contents, no leftovers in the folder.
TEST_F(CreateCommandTest, ProjectFileThatCannotBeWritten) {
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  fs::create_directory(dir / "sub");
  const struct {
    const char* name;
    fs::path project;
    std::optional<rgntest::Call> fail;
    int error;
  } cases[] = {
      {"missing folder", dir / "no" / "such" / "p.rgp", std::nullopt, 0},
      {"a folder", dir / "sub", std::nullopt, 0},
      {"refused (read-only)", dir / "sub" / "p.rgp", rgntest::Call::Open, EACCES},
      {"disk full", dir / "sub" / "p.rgp", rgntest::Call::Write, ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    if (c.fail) WriteFile(c.project, "old\r\n");
    Fill(c.project, dir / "a.bmp");
    {
      std::optional<rgntest::FaultPlan> failing;
      if (c.fail) failing.emplace(rgntest::Fault{*c.fail, c.error});
      ClickCreate();
    }
    ExpectOneError();
    EXPECT_NE(LastMessage().find(c.project.string()), std::string::npos) << LastMessage();
    if (c.fail) {
      EXPECT_EQ(ReadFile(c.project), "old\r\n");
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "sub")) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_LE(left.size(), 1u) << "a temporary file was left: " << (left.empty() ? "" : left[0]);
  }
  EXPECT_FALSE(fs::exists(dir / "no"));
}

// The project path is read again after the scan; turned into the bitmap's name
// meanwhile, it is refused all the same and the bitmap keeps its bytes.
TEST_F(CreateCommandTest, ProjectPathChangedToTheBitmapDuringTheScanIsRefused) {
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  const std::string bitmapBytes = ReadFile(dir / "a.bmp");
  Fill(dir / "a.rgp", dir / "a.bmp");
  const DuringScan seen = ClickCreate([&] { form.Text1.Text(U16(dir / "." / "a.bmp")); });
  ASSERT_TRUE(seen.sampled);
  ExpectOneError();
  EXPECT_EQ(messages.boxes()[0].text, app::SameFileMessage(U16(dir / "." / "a.bmp")));
  EXPECT_EQ(ReadFile(dir / "a.bmp"), bitmapBytes);
  EXPECT_FALSE(fs::exists(dir / "a.rgp"));
}

std::vector<std::string> BlackRows(int width, int height) {
  return std::vector<std::string>(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '#'));
}

// 1001 × 1001 black has exactly 1,000,000 scanned pixels and fits; 1002 × 1002 has
// 1,002,001 and is refused with a message, writing nothing.
TEST_F(CreateCommandTest, TableLimit) {
  rgntest::WriteAsciiBitmap(dir / "fits.bmp", BlackRows(1001, 1001));
  Fill(dir / "fits.rgp", dir / "fits.bmp");
  ClickCreate();
  ExpectFinished();
  EXPECT_EQ(form.PixelsInUse(), 1'000'000);
  EXPECT_EQ(form.RunsInUse(), 1000);
  const std::string fits = ReadFile(dir / "fits.rgp");
  EXPECT_EQ(fits.substr(0, 15), " 1; 1; 1000\r\n 1");

  ClearMessages();
  rgntest::WriteAsciiBitmap(dir / "big.bmp", BlackRows(1002, 1002));
  Fill(dir / "fits.rgp", dir / "big.bmp");
  ClickCreate();
  ExpectOneError();
  EXPECT_NE(LastMessage().find((dir / "big.bmp").string()), std::string::npos);
  EXPECT_NE(LastMessage().find("1,000,000"), std::string::npos) << LastMessage();
  EXPECT_EQ(ReadFile(dir / "fits.rgp"), fits);
  EXPECT_EQ(form.PixelsInUse(), 0);
  EXPECT_EQ(form.RunsInUse(), 0);
  EXPECT_EQ(form.PixelTable()[0].X, 0);
  EXPECT_EQ(form.RunTable()[0].Width, 0);
}

// A click that arrives during the scan's message pass starts no second command.
TEST_F(CreateCommandTest, ClickDuringTheScanIsIgnored) {
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  Fill(dir / "a.rgp", dir / "a.bmp");
  const DuringScan seen = ClickCreate([this] {
    form.Command3.PerformClick();
    form.Command3.PerformClick();
  });
  ASSERT_TRUE(seen.sampled);
  ExpectFinished();
  EXPECT_EQ(ReadFile(dir / "a.rgp"), kWorkedExampleRgp);
  // And the next click after the command has ended runs again.
  ClearMessages();
  ClickCreate();
  ExpectFinished();
}

}  // namespace
