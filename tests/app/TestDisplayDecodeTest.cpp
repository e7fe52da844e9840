// The test display decodes its bitmap once: the scan, the progress window and the
// preview share the picture. A display of the unchanged bitmap decodes nothing; a
// changed bitmap is decoded again, once.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/RgnStart.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureCache.h"
#include "platform/forms/PictureFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;

// Waits until the file's stamp can vouch for its contents (a few clock ticks).
void Settle(const fs::path& file) {
  const forms::FileStamp stamp = forms::StampOfPath(file.string());
  for (int i = 0; i < 300; ++i) {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (forms::StampSettled(stamp, now)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FAIL() << "the bitmap's times never settled";
}

TEST(TestDisplayDecode, OneDecodePerDisplay) {
  apptest::EnsureToolkit();
  apptest::TempDir dir;
  rgntest::ScriptedMessageBox messages;
  app::MainForm form;
  form.Show();
  const fs::path bitmap = dir / "a.bmp";
  rgntest::WriteAsciiBitmap(bitmap, {"######", "#.##.r", "######"});
  form.Text2.Text(apptest::U16(bitmap));

  const struct {
    const char* name;
    std::vector<std::string> art;  // new contents of the bitmap, or none
    std::uint64_t decodes;
  } displays[] = {{"first display", {}, 1},
                  {"unchanged bitmap", {}, 0},
                  {"new contents, same size", {"......", ".#..#.", ".####."}, 1}};
  for (const auto& d : displays) {
    SCOPED_TRACE(d.name);
    if (!d.art.empty()) rgntest::WriteAsciiBitmap(bitmap, d.art);
    Settle(bitmap);
    const std::uint64_t before = forms::PictureDecodeCount();
    form.Command4.PerformClick();
    ASSERT_TRUE(messages.boxes().empty());
    EXPECT_EQ(forms::PictureDecodeCount() - before, d.decodes);
  }
  // The progress window shows the newest contents.
  ASSERT_NE(form.LoadedProgressWindow(), nullptr);
  EXPECT_EQ(form.LoadedProgressWindow()->Picture1.Picture().ColorAt(0, 1), 0xFFFFFFu);
  forms::LastPicture().Clear();
}

}  // namespace
