// The bitmap scan: shape pixels of the bitmap named in Text2, merged into runs, with
// the progress window showing the bitmap while it works.
#include "app/MainForm.h"
#include "app/RgnStart.h"
#include "app/ScanOverflow.h"
#include "platform/forms/App.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Types.h"

namespace app {

void MainForm::ScanBitmap() {
  MousePointer(forms::MousePointerKind::Hourglass);
  const std::u16string bitmapPath = Text2.Text();

  RgnStart& progress = ProgressWindow();
  // Throws before anything is shown when the file is no readable picture.
  const forms::Picture picture = forms::LoadPicture(bitmapPath);
  progress.Picture1.Picture(picture);

  progress.Show();
  // Sized around the picture: 20 pixels wider and 60 higher than it, frame included;
  // the window keeps its place.
  progress.Height((progress.Picture1.ScaleHeight() + 60) * forms::TwipsPerPixelY());
  progress.Width((progress.Picture1.ScaleWidth() + 20) * forms::TwipsPerPixelX());
  // The one message pass of a command: the progress window paints the bitmap.
  forms::DoEvents();

  PixelCount = 0;
  RunCount = 0;
  // Colours come from the decoded picture the box shows, which is the same bitmap.
  const scan::PixelView view{picture.Bits(), picture.Width(), picture.Height(), picture.Stride()};
  if (scan::CollectShapePixels(view, Pixels.get(), PixelCount) == scan::ScanStatus::TooManyPixels) {
    PixelCount = 0;
    progress.Hide();
    throw ScanOverflow(bitmapPath, rgnfile::kTableLast);
  }
  scan::MergeRuns(Pixels.get(), PixelCount, Runs.get(), RunCount);

  progress.Hide();
}

}  // namespace app
