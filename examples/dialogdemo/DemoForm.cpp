#include "examples/dialogdemo/DemoForm.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/DialogError.h"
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

std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Hex6(std::int32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(value) & 0xFFFFFFu);
  return Text(buf);
}

std::u16string Number(std::int32_t value) { return Text(std::to_string(value)); }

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
    : ColorButton(*this), FontButton(*this), PrintButton(*this), HelpButton(*this),
      HtmlHelpButton(*this), ActionLabel(*this), ActionText(*this), ActionButton(*this),
      ColorLabel(*this), ColorSwatch(*this) {
  Caption(kCaption);
  MaxButton(forms::False);
  SetClientSize(6600, 3960);
  forms::Font font;
  font.Name = u"IPAPGothic";
  font.Size = 90000;
  Font(font);

  ColorButton.Caption(u"色の設定...");
  FontButton.Caption(u"フォント...");
  PrintButton.Caption(u"印刷...");
  HelpButton.Caption(u"ヘルプ");
  HtmlHelpButton.Caption(u"HTML ヘルプ");
  forms::Single top = 120;
  for (forms::CommandButton* b : {&ColorButton, &FontButton, &PrintButton, &HelpButton, &HtmlHelpButton}) {
    b->Move(120, top, 1800, 375);
    top += 480;
  }
  ActionLabel.Caption(u"Action 番号");
  ActionLabel.Move(120, 2640, 1800, 255);
  ActionText.Text(u"3");
  ActionText.Move(120, 2900, 735, 300);
  ActionButton.Caption(u"設定");
  ActionButton.Move(960, 2880, 960, 375);
  ColorLabel.Caption(u"Color");
  ColorLabel.Move(2160, 2700, 720, 255);
  ColorSwatch.Move(2880, 2640, 1200, 600);
  ColorSwatch.BorderStyle(1);
  ColorSwatch.BackColor(static_cast<std::uint32_t>(dlg_.Color()));
  top = 120;
  for (forms::Label& l : Outcome) {
    l.Move(2160, top, 4320, 255);
    top += 300;
  }
  std::int16_t tab = 0;
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &ColorButton, &FontButton, &PrintButton, &HelpButton, &HtmlHelpButton, &ActionLabel,
           &ActionText, &ActionButton}) {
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
      if (d.FromPage() == 0) d.FromPage(1);
      if (d.ToPage() == 0) d.ToPage(10);
      if (d.Copies() == 0) d.Copies(1);
      d.CancelError(cCommonDlg::True);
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
  ActionButton.Click = [this] {
    Run(u"Action", [this](cCommonDlg& d) {
      std::int32_t n = 0;
      for (char16_t c : ActionText.Text()) {
        if (c < u'0' || c > u'9' || n > 32767) {
          throw DialogError(DialogErrorKind::TypeMismatch, "Action: not a number");
        }
        n = n * 10 + (c - u'0');
      }
      if (n > 32767) throw DialogError(DialogErrorKind::Overflow, "Action: too large");
      d.Action(static_cast<std::int16_t>(n));
    });
  };
}

cCommonDlg& DemoForm::Dialog() {
  if (!ownerSet_) {
    dlg_.Form(this);  // first: the owner, whose font the object copies
    ownerSet_ = true;
  }
  return dlg_;
}

template <typename F>
void DemoForm::Run(const char16_t* what, F&& show) {
  try {
    show(Dialog());
  } catch (const DialogError& e) {
    Print(std::u16string(what) + u": Error=" + Number(e.Number()));
    forms::MsgBox(ErrorText(e), forms::MsgBoxStyle::Critical, kCaption);
    return;
  }
  Report(what);
}

void DemoForm::Report(const std::u16string& what) {
  cCommonDlg& d = dlg_;
  const std::vector<std::u16string> lines = {
      what + u": Action=" + Number(d.Action()),
      u"CancelButton=" + Number(d.CancelButton()),
      u"ErrNumber=" + Number(d.ErrNumber()) + u" " + d.ErrDescription(),
      u"Color=" + Hex6(d.Color()),
      u"Font=" + d.FontName() + u" " + Number(d.FontSize()) + u"pt Bold=" +
          Number(d.FontBold()) + u" Italic=" + Number(d.FontItalic()),
      u"Underline=" + Number(d.FontUnderline()) + u" Strikethru=" + Number(d.FontStrikethru()),
      u"FromPage=" + Number(d.FromPage()) + u" ToPage=" + Number(d.ToPage()) + u" Min=" +
          Number(d.Min()) + u" Max=" + Number(d.Max()),
      u"Copies=" + Number(d.Copies()),
  };
  ColorSwatch.BackColor(static_cast<std::uint32_t>(d.Color()) & 0xFFFFFFu);
  for (std::size_t i = 0; i < lines.size() && i < Outcome.size(); ++i) {
    Outcome[i].Caption(lines[i]);
    Print(lines[i]);
  }
}

}  // namespace demo
