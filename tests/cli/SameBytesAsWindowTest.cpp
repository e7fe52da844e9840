// With default options `rgnform scan` writes the very bytes the main window's 作成開始
// writes for the same bitmap: both paths run on a table of bitmaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/MainForm.h"
#include "tests/app/AppTestSupport.h"
#include "tests/cli/RunTool.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

namespace fs = std::filesystem;

// The fixed seed and the plain modulo give the same bitmap with every standard library, which a
// std distribution would not promise. A second number is drawn only for a pixel that gets a shade.
rgntest::AsciiRows Noise(int width, int height, int percent, unsigned seed) {
  std::mt19937 random(seed);
  const char shades[] = "#rgbw";
  rgntest::AsciiRows rows(static_cast<std::size_t>(height),
                          std::string(static_cast<std::size_t>(width), '.'));
  for (auto& row : rows)
    for (char& c : row)
      if (int(random() % 100) < percent) c = shades[random() % 5];
  return rows;
}

TEST(SameBytesAsWindow, DefaultScanWritesTheCreationCommandsBytes) {
  apptest::EnsureToolkit();
  struct Case {
    const char* name;
    rgntest::AsciiRows rows;
  } cases[] = {
      {"worked example", {"######", "#.##.r", "######"}},
      {"all white", {"....", "....", "...."}},
      {"one pixel wide", {"#", "#", "#"}},
      {"one pixel high", {"########"}},
      {"black only in row 0 and column 0", {"#####", "#....", "#...."}},
      {"near-white counts as shape", {"....", ".w.w", ".r.g", "b..."}},
      {"full rows", {"########", "########", "########"}},
      {"sparse noise", Noise(97, 61, 3, 1)},
      {"dense noise", Noise(300, 200, 70, 2)},
      {"wide rows", Noise(1500, 9, 40, 3)},
  };
  rgntest::TempDir dir;
  rgntest::ScriptedMessageBox messages;
  app::MainForm form;
  form.Show();
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bitmap = dir / ("b" + std::to_string(i) + ".bmp");
    const fs::path windowRgp = dir / ("w" + std::to_string(i) + ".rgp");
    const fs::path toolRgp = dir / ("t" + std::to_string(i) + ".rgp");
    ++i;
    rgntest::WriteAsciiBitmap(bitmap, c.rows);
    form.Text1.Text(apptest::U16(windowRgp));
    form.Text2.Text(apptest::U16(bitmap));
    // The form and the message box serve all cases, so old messages must go before the click for
    // the count of one to belong to this bitmap.
    messages.clear();
    form.Command3.PerformClick();
    // The message has to be there before the tool runs: it shows that the window's file is
    // finished and can be compared.
    ASSERT_EQ(messages.boxes().size(), 1u);
    ASSERT_EQ(messages.boxes()[0].text, u"作成を終了しました");

    const auto r = clitest::RunTool({"scan", bitmap.string(), "-o", toolRgp.string()});
    // Stops here on a failure, because ReadFile gives an empty string for a missing file and two
    // missing files would compare equal.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clitest::ReadFile(toolRgp), clitest::ReadFile(windowRgp));
  }
}

}  // namespace
