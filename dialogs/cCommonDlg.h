#pragma once
// cCommonDlg: the platform's common dialogs (open and save file, colour, font, print)
// and its two help engines behind one set of properties. Set the owner form first,
// then the dialog's properties, call a show operation (modal; it returns when the user
// has closed the dialog), then read the outcome properties. A dialog's outcome is never
// thrown: it is reported in CancelButton, ErrNumber and the dialog's own properties.
//
// Property rendering: each property is a pair of overloads named after it, the get
// `T Name() const` and the set `void Name(T argument)`, declared in the object's member
// order (for a property with both, in the order its accessors are listed). Text is
// UTF-16; booleans are the 16-bit booleans (true -1, false 0; any nonzero value reads
// as true). A set stores its argument unchanged, except Filter (converts the caller's
// text in place), Form (copies the form's font), Action (starts a dialog) and HelpKey
// (converts the text to a number).
//
// Errors raised to the caller are DialogError (dialogs/DialogError.h).
//
// Sources: cCommonDlg.cpp (creation, owner form, outcome properties, message table,
// plain accessors, HelpKey get), cCommonDlg_File.cpp (file dialogs), cCommonDlg_Color.cpp,
// cCommonDlg_Font.cpp, cCommonDlg_Printer.cpp, cCommonDlg_Help.cpp (HelpKey set and
// the help engines) and cCommonDlg_Action.cpp (Action set).
#include <cstdint>
#include <string>

#include "platform/win32/Types.h"

namespace forms {
class Form;
}

class cCommonDlg {
 public:
  using Boolean = std::int16_t;  // true -1, false 0
  static constexpr Boolean True = -1;
  static constexpr Boolean False = 0;

  // Runs the creation step (values at creation: see the state below).
  cCommonDlg();
  // Drops the owner reference; nothing else runs at release.
  ~cCommonDlg() = default;
  cCommonDlg(const cCommonDlg&) = delete;
  cCommonDlg& operator=(const cCommonDlg&) = delete;

  // Filter set: stores the text as given, then replaces every "|" of the caller's
  // text by NUL in place, appends one NUL unless it already ends in NUL, and keeps the
  // result as the dialog filter. Throws DialogError Overflow for a text longer than
  // 32,767 characters (Filter get returns the new text, the rest is unchanged).
  void Filter(std::u16string& strNewFilter);
  // Filter get: the text as last given, bars included.
  std::u16string Filter() const;
  // Length of the file buffer in characters (nMaxFile).
  void MaxFileSize(std::int32_t lngNewMaxFileSize);
  // Title of both file dialogs.
  void DialogTitle(const std::u16string& strNewDialogTitle);
  // Shows the open-file dialog (Action 1) and returns when it is closed. Never
  // throws: without an owner form or with MaxFileSize below 1 it shows nothing. A
  // confirm sets FileName (and FileTitle); a cancel, or a failed dialog, sets
  // CancelButton and empties FileName when CancelError is true; a failed dialog also
  // leaves its translated extended error code in ErrNumber.
  void ShowOpen();
  // The same with the save-file dialog (Action 2).
  void ShowSave();
  // Folder the file dialogs open in.
  void InitDir(const std::u16string& strNewInitDir);
  // FileName get: the chosen file (a multiple selection: folder, NUL, each name
  // separated by NUL, no NUL at the end). Set: the preset name of the next dialog.
  std::u16string FileName() const;
  void FileName(const std::u16string& strNewFileName);
  // Filter entry the file dialog selects first (1-based).
  void FilterIndex(std::int16_t intNewFilterIndex);
  // The dialog flags word, passed to every dialog as stored.
  void Flags(std::int32_t lngNewFlags);
  // Default extension of the file dialogs.
  void DefaultExt(const std::u16string& strNewDefaultExt);
  // Its length sets the title buffer's size; receives the chosen file's title.
  void FileTitle(const std::u16string& strNewFileTitle);
  // Shows the colour dialog. Throws DialogError NoObject without an owner form.
  void ShowColor();
  // Colour value 0x00BBGGRR.
  std::int32_t Color() const;
  void Color(std::int32_t lngNewColor);
  // Shows the font dialog. Throws DialogError NoObject without an owner form.
  void ShowFont();
  // Calls the classic help engine. Throws DialogError NoObject without an owner form.
  void ShowHelp();
  // Calls the HTML help engine. Throws DialogError NoObject without an owner form.
  void ShowHtmlHelp();
  // HTML help file handed to the HTML engine.
  std::u16string HtmlHelpFile() const;
  void HtmlHelpFile(const std::u16string& strNewHtmlHelpFile);
  // HTML engine command (HH_*); 0 is passed like any other.
  std::int32_t HtmlHelpCommand() const;
  void HtmlHelpCommand(std::int32_t lngNewHtmlHelpCommand);
  // Data of the HTML engine call (the topic's context number).
  std::int32_t HtmlHelpContext() const;
  void HtmlHelpContext(std::int32_t lngNewHtmlHelpContext);
  // Stored only: no operation passes it on.
  std::u16string HtmlHelpKey() const;
  void HtmlHelpKey(const std::u16string& strNewHtmlHelpKey);
  // Shows the print dialog (Action 5). Never throws.
  void ShowPrinter();
  // Help file handed to the classic engine.
  std::u16string HelpFile() const;
  void HelpFile(const std::u16string& strNewHelpFile);
  // Classic engine command (HELP_*); 0 calls no engine.
  std::int32_t HelpCommand() const;
  void HelpCommand(std::int32_t lngNewHelpCommand);
  // Data of the classic engine call, whatever the command.
  std::int32_t HelpContext() const;
  void HelpContext(std::int32_t lngNewHelpContext);
  // Get: the stored number as decimal text. Set: converts the text to a 32-bit
  // number; throws DialogError TypeMismatch or Overflow and keeps the old value.
  std::u16string HelpKey() const;
  void HelpKey(const std::u16string& strNewHelpKey);
  // Form get: the owner form, or nullptr. Set: keeps the reference and copies the
  // form's font into the six font properties; nullptr drops the owner and then throws
  // DialogError NoObject, leaving the font properties as they were.
  forms::Form* Form() const;
  void Form(forms::Form* NewForm);
  // The font properties: filled from the owner form, sent to and read back from the
  // font dialog (cleared by a cancelled one).
  Boolean FontBold() const;
  void FontBold(Boolean bolNewFontBold);
  Boolean FontItalic() const;
  void FontItalic(Boolean bolNewFontItalic);
  std::u16string FontName() const;
  void FontName(const std::u16string& strNewFontName);
  // Whole points.
  std::int16_t FontSize() const;
  void FontSize(std::int16_t intNewFontSize);
  Boolean FontStrikethru() const;
  void FontStrikethru(Boolean bolNewFontStrikethru);
  Boolean FontUnderline() const;
  void FontUnderline(Boolean bolNewFontUnderline);
  // Largest font size (CF_LIMITSIZE) or highest page of the print dialog.
  std::int32_t Max() const;
  void Max(std::int32_t lngNewMax);
  // Smallest font size (CF_LIMITSIZE) or lowest page of the print dialog.
  std::int32_t Min() const;
  void Min(std::int32_t lngNewMin);
  // Asks the file and print dialogs to report a dialog without result in
  // CancelButton.
  Boolean CancelError() const;
  void CancelError(Boolean bolNewCancelErr);
  // Get: the action number last stored. Set: stores it and starts its dialog
  // (1 open, 2 save, 3 colour, 4 font, 5 print, 6 help; others start nothing); an
  // error of the started dialog reaches the caller.
  std::int16_t Action() const;
  void Action(std::int16_t intNewAction);
  // True once a dialog ended without a result (sticky under file and print dialogs).
  Boolean CancelButton() const;
  // The message for ErrNumber from the message table; never fails.
  std::u16string ErrDescription() const;
  // The last failed dialog's extended error code, translated into the message table's
  // keys as 32767 - code (0x3003, a path that did not fit the file buffer, reads 20476;
  // 0xFFFF reads -32768); 0 after a file or print dialog that was confirmed or plainly
  // cancelled.
  std::int32_t ErrNumber() const;
  // Device context handed to the print dialog; never updated by it.
  std::int32_t hdc() const;
  void hdc(std::int32_t lngNewhDC);
  // Page range, bounds (Min, Max) and copies of the print dialog, read back on a confirm.
  std::int32_t FromPage() const;
  void FromPage(std::int32_t lngNewFromPage);
  std::int32_t ToPage() const;
  void ToPage(std::int32_t lngNewToPage);
  std::int32_t Copies() const;
  void Copies(std::int32_t lngNewCopies);
  // Stored only: no operation reads it.
  std::int32_t PrinterDefault() const;
  void PrinterDefault(std::int32_t lngNewPrinterDefault);

  // Message table behind ErrDescription, usable without an object.
  static std::u16string DescriptionOf(std::int32_t errNumber);
  // Rounds a font size in points x 10000 to whole points, ties to even; throws
  // DialogError Overflow outside the 16-bit range.
  static std::int16_t RoundFontSize(std::int64_t pointsX10000);

 private:
  // Common body of ShowOpen and ShowSave (action 1 or 2); never throws.
  void ShowFileDialog(std::int16_t action);
  // The creation step: every state member below to its value at creation.
  void Class_Initialize();
  // The owner form's window handle; throws DialogError NoObject without an owner.
  win32::HWND OwnerWindow() const;
  // The owner form's device-context handle; throws DialogError NoObject without one.
  win32::HDC OwnerDC() const;
  // CommDlgExtendedError() as ErrNumber keeps it: translated onto the message table's
  // keys (32767 - code), 0 staying 0, so ErrDescription names what failed.
  static std::int32_t ExtendedError();

  // State: one member per property, named m_ + the property's name. Values at creation
  // are set in Class_Initialize.
  std::u16string m_Filter;         // empty
  std::u16string m_DialogFilter;   // "All Files (*.*)" NUL "*.*" NUL
  std::int32_t m_MaxFileSize = 0;  // 255
  std::u16string m_DialogTitle;    // "Open File"
  std::u16string m_InitDir;        // current directory at creation
  std::u16string m_FileName;       // empty
  std::int16_t m_FilterIndex = 0;
  std::int32_t m_Flags = 0;
  std::u16string m_DefaultExt;  // one NUL
  std::u16string m_FileTitle;   // 254 spaces
  std::int32_t m_Color = 0;
  std::u16string m_HtmlHelpFile;
  std::int32_t m_HtmlHelpCommand = 0;
  std::int32_t m_HtmlHelpContext = 0;
  std::u16string m_HtmlHelpKey;
  std::u16string m_HelpFile;
  std::int32_t m_HelpCommand = 0;
  std::int32_t m_HelpContext = 0;
  std::int32_t m_HelpKey = 0;     // the number behind HelpKey
  forms::Form* m_Form = nullptr;  // the owner; not owned (forms outlive their dialogs)
  Boolean m_FontBold = False;
  Boolean m_FontItalic = False;
  std::u16string m_FontName;
  std::int16_t m_FontSize = 0;
  Boolean m_FontStrikethru = False;
  Boolean m_FontUnderline = False;
  std::int32_t m_Max = 0;
  std::int32_t m_Min = 0;
  Boolean m_CancelError = False;
  std::int16_t m_Action = 0;
  Boolean m_CancelButton = False;
  std::int32_t m_ErrNumber = 0;
  std::int32_t m_hdc = 0;
  std::int32_t m_FromPage = 0;
  std::int32_t m_ToPage = 0;
  std::int32_t m_Copies = 0;
  std::int32_t m_PrinterDefault = 0;
};
