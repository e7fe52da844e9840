/*
 * Runs the font dialog: the caller's record is checked, a resolution is picked, the installed
 * backend works on copies, and a confirmed result is copied back. Each call resets the extended
 * error first, and failures set it through one helper. Two further helpers convert face names
 * between UTF-16 and the fixed ANSI field.
 */
#include "platform/win32/FontDlg.h"

#include <cstring>

#include "platform/win32/CodePage.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/DeviceCaps.h"
#include "platform/win32/FontDialogUi.h"
#include "platform/win32/UiBackend.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

BOOL Fail(DWORD code) {
  SetCommDlgExtendedError(code);
  return FALSE;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

void PutFaceName(std::u16string_view name, char (&field)[LF_FACESIZE]) {
  // The copies below add no terminator; this fill supplies the closing NUL and the padding.
  std::memset(field, 0, sizeof field);
  std::size_t used = 0;
  for (std::size_t i = 0; i < name.size() && name[i] != u'\0';) {
    // A surrogate pair is converted as one unit, since neither half is a character by itself.
    const bool pair =
        i + 1 < name.size() && IsHighSurrogate(name[i]) && IsLowSurrogate(name[i + 1]);
    const std::size_t units = pair ? 2 : 1;
    const std::string bytes = ToAnsi(name.substr(i, units));
    // With 30 bytes used, a two-byte character would make 32, over the limit of 31, so the name
    // ends there.
    if (used + bytes.size() > LF_FACESIZE - 1) break;
    std::memcpy(field + used, bytes.data(), bytes.size());
    used += bytes.size();
    i += units;
  }
}

std::u16string GetFaceName(const char (&field)[LF_FACESIZE]) {
  return FromAnsi(std::string_view(field, strnlen(field, LF_FACESIZE)));
}

BOOL ChooseFontA(CHOOSEFONTA* lpcf) {
  SetCommDlgExtendedError(0);
  // The first check that fails decides the error code, so a null record also reports
  // CDERR_STRUCTSIZE.
  if (!lpcf || lpcf->lStructSize != kChooseFontSize) return Fail(CDERR_STRUCTSIZE);
  CHOOSEFONTA& cf = *lpcf;
  if (!cf.lpLogFont) return Fail(CDERR_INITIALIZATION);
  if ((cf.Flags & CF_ENABLEHOOK) && !cf.lpfnHook) return Fail(CDERR_NOHOOK);
  if (cf.Flags & CF_ENABLETEMPLATE) return Fail(CDERR_FINDRESFAILURE);
  if ((cf.Flags & CF_ENABLETEMPLATEHANDLE) && cf.hInstance == 0) return Fail(CDERR_NOHINSTANCE);
  if ((cf.Flags & CF_LIMITSIZE) && cf.nSizeMax < cf.nSizeMin) return Fail(CFERR_MAXLESSTHANMIN);
  if (cf.hwndOwner != 0 && !LookupWindow(cf.hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  FontDialogUi* ui = CurrentUi().fontDialog;
  if (!ui) return Fail(CDERR_DIALOGFAILURE);

  // Heights are in pixels of the dialog's device: the printer DC when one is given
  // (CF_PRINTERFONTS), else the screen.
  int logPixelsY = cf.hDC != 0 ? GetDeviceCaps(cf.hDC, LOGPIXELSY) : ScreenLogPixels();
  // An unknown DC reports 0, which would be useless as a scale for heights.
  if (logPixelsY <= 0) logPixelsY = ScreenLogPixels();

  // The backend works on copies, so a cancel leaves the caller's records untouched.
  LOGFONTA font = *cf.lpLogFont;
  CHOOSEFONTA work = cf;
  work.lpLogFont = &font;
  const DialogAnswer answer = ui->ChooseFont(work, logPixelsY);
  if (answer.result == FALSE) return Fail(answer.error);
  *cf.lpLogFont = font;
  // Fields are copied one by one because work.lpLogFont points to the local font, which must not
  // reach the caller.
  cf.iPointSize = work.iPointSize;
  cf.nFontType = work.nFontType;
  // Clears the top byte: 0xFF112233 is stored as 0x00112233.
  if (cf.Flags & CF_EFFECTS) cf.rgbColors = work.rgbColors & 0x00FFFFFF;
  return answer.result;
}

}  // namespace win32
