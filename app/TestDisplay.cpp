// The test display of the main window: the bitmap's shape on the preview window.
#include "app/MainForm.h"
#include "app/Messages.h"
#include "platform/forms/App.h"
#include "platform/forms/MsgBox.h"
#include "rgnfile/RgpMessages.h"
#include "shape/RgnShapeError.h"
#include "shape/RgnShaper.h"
#include "shape/TestFile.h"
#include "shape/TestRgn.h"

namespace app {
namespace {

constexpr std::uint32_t kErrorBox = forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Critical;

std::u16string NoShapeMessage(const std::u16string& bitmapPath) {
  return u"ビットマップ「" + bitmapPath + u"」には白以外の点がないため、テスト表示できません。";
}

}  // namespace

shape::TestRgn& MainForm::TestRgnForm() {
  if (!testRgn_) testRgn_ = std::make_unique<shape::TestRgn>();
  return static_cast<shape::TestRgn&>(*testRgn_);
}

void MainForm::Command4_Click() {
  if (Text2.Text().empty()) {
    ReportMissingInput();
    return;
  }
  std::u16string testFile;
  try {
    ScanBitmap();
    testFile = shape::WriteTestFile(forms::AppPath(), Runs.get(), RunCount, Text2.Text());
  } catch (...) {
    ReportCommandFailure();
    return;
  }
  MousePointer(forms::MousePointerKind::Default);
  // A bitmap without shape pixels gives an empty file; the preview would have no shape
  // to show (and none to click away), so it is not shown.
  if (RunCount == 0) {
    forms::MsgBox(NoShapeMessage(Text2.Text()), kErrorBox, kCaption);
    return;
  }
  shape::TestRgn& preview = TestRgnForm();
  try {
    shape::RgnShaper::ApplyRgnFile(preview, testFile, Text2.Text());
  } catch (const rgnfile::RgpFormatError& e) {
    forms::MsgBox(rgnfile::RgpFormatMessage(e), kErrorBox, kCaption);
    return;
  } catch (const shape::RgnShapeError& e) {
    forms::MsgBox(shape::RgnShapeMessage(e), kErrorBox, kCaption);
    return;
  } catch (...) {
    ReportCommandFailure();
    return;
  }
  preview.Show();
}

}  // namespace app
