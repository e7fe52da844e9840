/*
 * Stores the settings and results of a common dialog object and converts the few that need it.
 * Many members are pairs of one name, reading without an argument and writing with one. Others do
 * work: Filter keeps the text both as given and as a NUL-separated list, Form copies the owner
 * form's font into the font values, and ExtendedError maps platform codes to the numbers that
 * DescriptionOf looks up. OwnerWindow and OwnerDC need a form to have been set first.
 */
#include "dialogs/cCommonDlg.h"

#include <limits>

#include "dialogs/DialogError.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/win32/CommDlgError.h"

namespace {

// One row of the lookup by error number. The text is a literal that lives as long as the program,
// so a bare pointer is enough.
struct Message {
  std::int32_t key;
  const char16_t* text;
};

// Keys and texts of ErrDescription. 28668/28671 and 32760/32761 share a text.
constexpr Message kMessages[] = {
    {-32768, u"関数がダイアログ ボックスをロードできません。"},
    {20476, u"メンバ lpstrFile が指すバッファが小さすぎます。"},
    {20477, u"ファイル名が無効です。"},
    {20478, u"メモリ不足のために、リスト ボックスをサブクラス化できません。"},
    {24574, u"フォントが存在しません。"},
    {28660,
     u"WIN.INI ファイル内の [devices] "
     u"セクションに、必要なプリンタについてのエントリがありません。"},
    {28661, u"PrintDlg 関数が情報コンテキストを作成できません。"},
    {28662, u"DevMode データ構造と DevNames データ構造のデータが異なるプリンタを指しています。"},
    {28663, u"通常使うプリンタが設定されていません。"},
    {28664, u"プリンタ ドライバが見つかりません。"},
    {28665, u"PrintDlg 関数を初期化できません。"},
    {28666, u"プリンタ ドライバが DevMode データ構造を初期化できません。"},
    {28667, u"PrintDlg 関数が、指定したプリンタ ドライバをロードできません。"},
    {28668,
     u"PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
     u"フィールドが 0 ではありません。"},
    {28669, u"CommonDialog 関数が WIN.INI の [devices] セクションの文字列を解析できません。"},
    {28670, u"必要なリソースを読み込めません。"},
    {28671,
     u"PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
     u"フィールドが 0 ではありません。"},
    {32751, u"Microsoft Windows のヘルプを呼び出せません。"},
    {32752, u"FileName プロパティまたは Filter プロパティにメモリを割り当てられません。"},
    {32755, u"[キャンセル] ボタンが選択されました。"},
    {32757, u"関数が、ハンドルに関連付けられたメモリをロックできません。"},
    {32758, u"関数が、内部のデータ構造にメモリを割り当てられません。"},
    {32759, u"関数が指定したリソースをロックできません。"},
    {32760, u"関数が指定したリソースをロードできません。"},
    {32761, u"関数が指定したリソースをロードできません。"},
    {32765, u"関数を初期化できません。"},
};
// The text for a number without a row, 0 included.
constexpr const char16_t* kUnknownError = u"未知のｴﾗｰです。";

}  // namespace

cCommonDlg::cCommonDlg() { Class_Initialize(); }

// Runs from the constructor. Another call would reset just these fields: the owner form, file
// name, error number and the font, colour and print values stay as they are.
void cCommonDlg::Class_Initialize() {
  m_CancelError = False;
  m_CancelButton = False;
  // The length is passed because the literal contains NULs: 15 characters, a NUL, 3 characters, a
  // NUL. Built from the pointer alone, the text would stop after the first 15. m_Filter is not
  // set, so Filter() does not return this default.
  m_DialogFilter = std::u16string(u"All Files (*.*)\0*.*\0", 20);
  m_DialogTitle = u"Open File";
  m_InitDir = forms::CurDir();
  m_MaxFileSize = 255;
  m_Flags = 0;
  m_DefaultExt = std::u16string(1, u'\0');  // the platform gets an empty text, not none
  m_FileTitle = std::u16string(254, u' ');
}

// --- File dialog properties -------------------------------------------------------

void cCommonDlg::Filter(std::u16string& strNewFilter) {
  // Stored ahead of the length check: after an Overflow, Filter() returns the new text while
  // m_DialogFilter still holds the old list.
  m_Filter = strNewFilter;
  // The bar count is bounded by the length taken as a 16-bit integer.
  if (strNewFilter.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    throw DialogError(DialogErrorKind::Overflow, "Filter: text longer than 32767 characters");
  }
  // Works on the caller's own string, which comes back changed: "Text|*.txt" turns from 10
  // characters into 11, with a NUL for the bar and one at the end.
  for (char16_t& c : strNewFilter) {
    if (c == u'|') c = u'\0';
  }
  // A text that already ended in a bar gets no second NUL; an empty one becomes a single NUL.
  if (strNewFilter.empty() || strNewFilter.back() != u'\0') strNewFilter.push_back(u'\0');
  m_DialogFilter = strNewFilter;
}
std::u16string cCommonDlg::Filter() const { return m_Filter; }
void cCommonDlg::MaxFileSize(std::int32_t lngNewMaxFileSize) { m_MaxFileSize = lngNewMaxFileSize; }
void cCommonDlg::DialogTitle(const std::u16string& strNewDialogTitle) {
  m_DialogTitle = strNewDialogTitle;
}
void cCommonDlg::InitDir(const std::u16string& strNewInitDir) { m_InitDir = strNewInitDir; }
std::u16string cCommonDlg::FileName() const { return m_FileName; }
void cCommonDlg::FileName(const std::u16string& strNewFileName) { m_FileName = strNewFileName; }
void cCommonDlg::FilterIndex(std::int16_t intNewFilterIndex) { m_FilterIndex = intNewFilterIndex; }
void cCommonDlg::Flags(std::int32_t lngNewFlags) { m_Flags = lngNewFlags; }
// An empty text set here is not the same value as the initial one, which is a single NUL.
void cCommonDlg::DefaultExt(const std::u16string& strNewDefaultExt) {
  m_DefaultExt = strNewDefaultExt;
}
void cCommonDlg::FileTitle(const std::u16string& strNewFileTitle) { m_FileTitle = strNewFileTitle; }

// --- Colour, help, font and print properties (stored only) ------------------------

std::int32_t cCommonDlg::Color() const { return m_Color; }
void cCommonDlg::Color(std::int32_t lngNewColor) { m_Color = lngNewColor; }
std::u16string cCommonDlg::HtmlHelpFile() const { return m_HtmlHelpFile; }
void cCommonDlg::HtmlHelpFile(const std::u16string& strNewHtmlHelpFile) {
  m_HtmlHelpFile = strNewHtmlHelpFile;
}
std::int32_t cCommonDlg::HtmlHelpCommand() const { return m_HtmlHelpCommand; }
void cCommonDlg::HtmlHelpCommand(std::int32_t lngNewHtmlHelpCommand) {
  m_HtmlHelpCommand = lngNewHtmlHelpCommand;
}
std::int32_t cCommonDlg::HtmlHelpContext() const { return m_HtmlHelpContext; }
void cCommonDlg::HtmlHelpContext(std::int32_t lngNewHtmlHelpContext) {
  m_HtmlHelpContext = lngNewHtmlHelpContext;
}
std::u16string cCommonDlg::HtmlHelpKey() const { return m_HtmlHelpKey; }
void cCommonDlg::HtmlHelpKey(const std::u16string& strNewHtmlHelpKey) {
  m_HtmlHelpKey = strNewHtmlHelpKey;
}
std::u16string cCommonDlg::HelpFile() const { return m_HelpFile; }
void cCommonDlg::HelpFile(const std::u16string& strNewHelpFile) { m_HelpFile = strNewHelpFile; }
std::int32_t cCommonDlg::HelpCommand() const { return m_HelpCommand; }
void cCommonDlg::HelpCommand(std::int32_t lngNewHelpCommand) { m_HelpCommand = lngNewHelpCommand; }
std::int32_t cCommonDlg::HelpContext() const { return m_HelpContext; }
void cCommonDlg::HelpContext(std::int32_t lngNewHelpContext) { m_HelpContext = lngNewHelpContext; }
// Form(NewForm) overwrites the six font values, so values set by hand last only when set after it.
cCommonDlg::Boolean cCommonDlg::FontBold() const { return m_FontBold; }
void cCommonDlg::FontBold(Boolean bolNewFontBold) { m_FontBold = bolNewFontBold; }
cCommonDlg::Boolean cCommonDlg::FontItalic() const { return m_FontItalic; }
void cCommonDlg::FontItalic(Boolean bolNewFontItalic) { m_FontItalic = bolNewFontItalic; }
std::u16string cCommonDlg::FontName() const { return m_FontName; }
void cCommonDlg::FontName(const std::u16string& strNewFontName) { m_FontName = strNewFontName; }
std::int16_t cCommonDlg::FontSize() const { return m_FontSize; }
void cCommonDlg::FontSize(std::int16_t intNewFontSize) { m_FontSize = intNewFontSize; }
cCommonDlg::Boolean cCommonDlg::FontStrikethru() const { return m_FontStrikethru; }
void cCommonDlg::FontStrikethru(Boolean bolNewFontStrikethru) {
  m_FontStrikethru = bolNewFontStrikethru;
}
cCommonDlg::Boolean cCommonDlg::FontUnderline() const { return m_FontUnderline; }
void cCommonDlg::FontUnderline(Boolean bolNewFontUnderline) {
  m_FontUnderline = bolNewFontUnderline;
}
std::int32_t cCommonDlg::Max() const { return m_Max; }
void cCommonDlg::Max(std::int32_t lngNewMax) { m_Max = lngNewMax; }
std::int32_t cCommonDlg::Min() const { return m_Min; }
void cCommonDlg::Min(std::int32_t lngNewMin) { m_Min = lngNewMin; }
std::int32_t cCommonDlg::hdc() const { return m_hdc; }
void cCommonDlg::hdc(std::int32_t lngNewhDC) { m_hdc = lngNewhDC; }
std::int32_t cCommonDlg::FromPage() const { return m_FromPage; }
void cCommonDlg::FromPage(std::int32_t lngNewFromPage) { m_FromPage = lngNewFromPage; }
std::int32_t cCommonDlg::ToPage() const { return m_ToPage; }
void cCommonDlg::ToPage(std::int32_t lngNewToPage) { m_ToPage = lngNewToPage; }
std::int32_t cCommonDlg::Copies() const { return m_Copies; }
void cCommonDlg::Copies(std::int32_t lngNewCopies) { m_Copies = lngNewCopies; }
std::int32_t cCommonDlg::PrinterDefault() const { return m_PrinterDefault; }
void cCommonDlg::PrinterDefault(std::int32_t lngNewPrinterDefault) {
  m_PrinterDefault = lngNewPrinterDefault;
}

// --- Outcome properties -----------------------------------------------------------

cCommonDlg::Boolean cCommonDlg::CancelError() const { return m_CancelError; }
void cCommonDlg::CancelError(Boolean bolNewCancelErr) { m_CancelError = bolNewCancelErr; }
std::int16_t cCommonDlg::Action() const { return m_Action; }
cCommonDlg::Boolean cCommonDlg::CancelButton() const { return m_CancelButton; }
// Looked up on each call, so the text cannot fall out of step with the number.
std::u16string cCommonDlg::ErrDescription() const { return DescriptionOf(m_ErrNumber); }
std::int32_t cCommonDlg::ErrNumber() const { return m_ErrNumber; }

std::int32_t cCommonDlg::ExtendedError() {
  const std::int64_t code = win32::CommDlgExtendedError();
  // 12289 becomes 20478 and 65535 becomes -32768, both keys of kMessages; signed 64-bit arithmetic
  // lets the result go below zero. Code 0 is kept apart, or no error would read as 32767.
  return code == 0 ? 0 : static_cast<std::int32_t>(32767 - code);
}

std::u16string cCommonDlg::DescriptionOf(std::int32_t errNumber) {
  for (const Message& m : kMessages) {
    if (m.key == errNumber) return m.text;
  }
  return kUnknownError;
}

// --- Owner form -------------------------------------------------------------------

std::int16_t cCommonDlg::RoundFontSize(std::int64_t pointsX10000) {
  // Exact ties-to-even on the fixed-point value: no floating point involved.
  std::int64_t whole = pointsX10000 / 10000;
  // The remainder takes the sign of the dividend: -15000 gives -1 and -5000, which the correction
  // turns into -2 and 5000.
  std::int64_t rest = pointsX10000 % 10000;
  if (rest < 0) {  // floor division
    rest += 10000;
    --whole;
  }
  // 85000 stays at 8 and 95000 goes up to 10, while 82500 gives 8 and 97500 gives 10.
  if (rest > 5000 || (rest == 5000 && (whole & 1) != 0)) ++whole;
  // Checked after rounding, since rounding can leave the range: 327675000 is 32767 and a half,
  // becomes 32768 and throws.
  if (whole < std::numeric_limits<std::int16_t>::min() ||
      whole > std::numeric_limits<std::int16_t>::max()) {
    throw DialogError(DialogErrorKind::Overflow, "FontSize: size outside the 16-bit range");
  }
  return static_cast<std::int16_t>(whole);
}

std::u16string cCommonDlg::HelpKey() const {
  // The help key is held as a number, unlike HtmlHelpKey; its ASCII digits widen one to one to
  // UTF-16.
  const std::string digits = std::to_string(m_HelpKey);
  return std::u16string(digits.begin(), digits.end());
}

forms::Form* cCommonDlg::Form() const { return m_Form; }

void cCommonDlg::Form(forms::Form* NewForm) {
  // Assigned before the null test, so passing null clears the owner and then throws, with the font
  // values untouched. OwnerWindow and OwnerDC go through this pointer later, so the form must
  // still be alive then.
  m_Form = NewForm;
  if (m_Form == nullptr) throw DialogError(DialogErrorKind::NoObject, "Form: no form given");
  // Each attribute is read from the form's font anew, in this order.
  m_FontBold = m_Form->Font().Bold;
  m_FontItalic = m_Form->Font().Italic;
  m_FontName = m_Form->Font().Name;
  // Can throw Overflow; bold, italic and name are then already the new form's, while size,
  // strikethrough and underline are still the old ones.
  m_FontSize = RoundFontSize(m_Form->Font().Size);
  m_FontStrikethru = m_Form->Font().Strikethrough;
  m_FontUnderline = m_Form->Font().Underline;
}

win32::HWND cCommonDlg::OwnerWindow() const {
  if (m_Form == nullptr) throw DialogError(DialogErrorKind::NoObject, "no owner form");
  // Asked of the form on each call rather than kept, so it follows a change of owner.
  return m_Form->hWnd();
}

win32::HDC cCommonDlg::OwnerDC() const {
  if (m_Form == nullptr) throw DialogError(DialogErrorKind::NoObject, "no owner form");
  return m_Form->hDC();
}
