/*
 * Each button's Click handler gives Run a name and a lambda that sets the properties its dialog
 * needs and opens it on the one shared dlg_. Run gets that object through OwnedDialog, copies the
 * CancelError check box into it, calls the lambda, then either reports the outcome or shows the
 * error. Because dlg_ lives as long as the form, whatever one dialog leaves in it is what the next
 * starts from and what the report reads.
 */
#include "examples/dialogdemo/DemoForm.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/DialogError.h"
#include "examples/dialogdemo/ActionNumber.h"
#include "examples/dialogdemo/DemoReport.h"
#include "platform/forms/App.h"
#include "platform/forms/MsgBox.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/ColorDlg.h"
#include "platform/win32/FontDlg.h"
#include "platform/win32/Help.h"
#include "platform/win32/PrintDlg.h"

namespace demo {
namespace {

constexpr const char16_t* kCaption = u"ダイアログ デモ";

// to_string gives only ASCII digits and a minus sign, so widening char by char is valid UTF-16.
std::u16string Number(std::int32_t value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

// The run-time error texts of the errors the object raises.
std::u16string ErrorText(const DialogError& e) {
  switch (e.Number()) {
    case 6: return u"オーバーフローしました。";
    case 7: return u"メモリが不足しています。";
    case 11: return u"0 で除算しました。";
    case 13: return u"型が一致しません。";
    case 91: return u"オブジェクト変数が設定されていません。";
    default: return u"エラーが発生しました。";
  }
}

// Flushed line by line, so a script reading a pipe sees each line while the form is still running.
void Print(const std::u16string& line) {
  const std::string bytes = win32::ToAnsi(line);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The demo's own help page, beside the program.
std::u16string HelpPage() { return forms::AppPath() + u"/dialogdemo_help.html"; }

}  // namespace

DemoForm::DemoForm()
    : ColorButton(*this),
      FontButton(*this),
      PrintButton(*this),
      HelpButton(*this),
      HtmlHelpButton(*this),
      CancelErrorCheck(*this),
      ActionLabel(*this),
      ActionText(*this),
      ActionButton(*this),
      ColorLabel(*this),
      ColorSwatch(*this),
      Report(*this) {
  Caption(kCaption);
  MaxButton(forms::False);
  SetClientSize(7800, 4560);
  forms::Font font;
  font.Name = u"IPAPGothic";
  font.Size = 90000;
  Font(font);

  ColorButton.Caption(u"色の設定...");
  FontButton.Caption(u"フォント...");
  PrintButton.Caption(u"印刷...");
  HelpButton.Caption(u"ヘルプ");
  HtmlHelpButton.Caption(u"HTML ヘルプ");
  // The five tops are 120, 600, 1080, 1560 and 2040, so the last button ends at 2415, above the
  // check box at 2520.
  forms::Single top = 120;
  for (forms::CommandButton* b :
       {&ColorButton, &FontButton, &PrintButton, &HelpButton, &HtmlHelpButton}) {
    b->Move(120, top, 1800, 375);
    top += 480;
  }
  CancelErrorCheck.Caption(u"CancelError");
  CancelErrorCheck.Move(120, 2520, 1800, 300);
  ActionLabel.Caption(u"Action 番号");
  ActionLabel.Move(120, 2940, 1800, 255);
  ActionText.Text(u"3");
  ActionText.Move(120, 3210, 735, 300);
  ActionButton.Caption(u"設定");
  ActionButton.Move(960, 3180, 960, 375);
  ColorLabel.Caption(u"Color");
  ColorLabel.Move(120, 3900, 720, 255);
  ColorSwatch.Move(840, 3780, 1080, 600);
  ColorSwatch.BorderStyle(1);
  ColorSwatch.BackColor(static_cast<std::uint32_t>(dlg_.Color()));
  Report.Move(2160, 120, 5520, 4320);
  std::int16_t tab = 0;
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &ColorButton, &FontButton, &PrintButton, &HelpButton, &HtmlHelpButton, &CancelErrorCheck,
           &ActionLabel, &ActionText, &ActionButton}) {
    c->TabIndex(tab++);
  }

  ColorButton.Click = [this] {
    Run(u"ShowColor", [](cCommonDlg& d) {
      // Open on the current colour with the custom colour panel shown.
      d.Flags(static_cast<std::int32_t>(win32::CC_RGBINIT | win32::CC_FULLOPEN));
      d.ShowColor();
    });
  };
  FontButton.Click = [this] {
    Run(u"ShowFont", [](cCommonDlg& d) {
      d.Flags(static_cast<std::int32_t>(win32::CF_SCREENFONTS | win32::CF_EFFECTS |
                                        win32::CF_LIMITSIZE));
      // The print handler uses the same Min and Max for its page range, so both handlers set them
      // before each show.
      d.Min(6);
      d.Max(72);
      d.ShowFont();
    });
  };
  PrintButton.Click = [this] {
    Run(u"ShowPrinter", [](cCommonDlg& d) {
      d.Flags(static_cast<std::int32_t>(win32::PD_NOSELECTION));
      d.Min(1);
      d.Max(10);
      // 0 counts as not set: the first print opens with pages 1 to 10 and one copy, later ones
      // with the values the last dialog left.
      if (d.FromPage() == 0) d.FromPage(1);
      if (d.ToPage() == 0) d.ToPage(10);
      if (d.Copies() == 0) d.Copies(1);
      d.ShowPrinter();
    });
  };
  HelpButton.Click = [this] {
    Run(u"ShowHelp", [](cCommonDlg& d) {
      d.HelpFile(HelpPage());
      d.HelpCommand(static_cast<std::int32_t>(win32::HELP_CONTENTS));
      d.ShowHelp();
    });
  };
  HtmlHelpButton.Click = [this] {
    Run(u"ShowHtmlHelp", [](cCommonDlg& d) {
      d.HtmlHelpFile(HelpPage());
      d.HtmlHelpCommand(static_cast<std::int32_t>(win32::HH_DISPLAY_TOPIC));
      d.ShowHtmlHelp();
    });
  };
  // The field's text goes to the 16-bit property as the toolkit would convert it: a
  // text that is no number is a type mismatch, a number outside its range an overflow.
  ActionButton.Click = [this] {
    // Parsed inside the lambda so that its DialogError reaches the catch in Run; Action is then
    // not called and keeps its number.
    Run(u"Action", [this](cCommonDlg& d) { d.Action(ParseActionNumber(ActionText.Text())); });
  };
}

// The flag is set only after Form returns, so if that throws, the next dialog tries again.
cCommonDlg& DemoForm::OwnedDialog() {
  if (!ownerSet_) {
    dlg_.Form(this);  // first: the owner, whose font the object copies
    ownerSet_ = true;
  }
  return dlg_;
}

// Only DialogError is handled here; other exceptions leave through the Click handler. After an
// error the window keeps the previous report.
template <typename F>
void DemoForm::Run(const char16_t* what, F&& show) {
  try {
    cCommonDlg& d = OwnedDialog();
    d.CancelError(CancelErrorCheck.IsChecked() ? cCommonDlg::True : cCommonDlg::False);
    show(d);
  } catch (const DialogError& e) {
    // Printed before the message box, so the line is out while the box waits for the user.
    Print(std::u16string(what) + u": Error=" + Number(e.Number()));
    forms::MsgBox(ErrorText(e), forms::MsgBoxStyle::Critical, kCaption);
    return;
  }
  ShowReport(what);
}

void DemoForm::ShowReport(const std::u16string& what) {
  for (const std::u16string& line : OutputLines(what, dlg_)) Print(line);
  std::u16string shown;
  for (const std::u16string& line : WindowLines(what, dlg_)) {
    if (!shown.empty()) shown += u'\n';
    shown += line;
  }
  Report.Caption(shown);
  // The mask keeps the three colour bytes and drops the high byte.
  ColorSwatch.BackColor(static_cast<std::uint32_t>(dlg_.Color()) & 0xFFFFFFu);
}

}  // namespace demo
