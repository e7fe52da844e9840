#pragma once
// Backend interface of the font dialog (UiBackend::fontDialog).
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FontDlg.h"

namespace win32 {

class FontDialogUi {
 public:
  virtual ~FontDialogUi() = default;
  // Shows the dialog for a record that ChooseFontA has checked (lpLogFont points to a
  // LOGFONTA). `logPixelsY` is the pixels per inch that lfHeight is measured in. On a
  // confirm the backend writes the chosen font into *lpLogFont (lfHeight as the
  // negative character height), iPointSize, nFontType and, with CF_EFFECTS,
  // rgbColors; on a cancel or failure it leaves the records as they were.
  virtual DialogAnswer ChooseFont(CHOOSEFONTA& cf, int logPixelsY) = 0;
};

}  // namespace win32
