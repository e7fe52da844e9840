/*
 * Tests queue outcomes on a double, install it and then run code that opens a dialog through the
 * UI backend. A dialog call first logs what it was given, then takes the oldest queued answer,
 * writes that answer's values into the caller's record if its result is nonzero, and returns the
 * outcome. The help double has no queue: it logs the calls to both engines in one list and gives
 * fixed replies. Install() starts from the backend in force and swaps one slot, so guards of
 * several doubles can be stacked. The slot holds a plain pointer, so a double must outlive its
 * guard.
 */
#pragma once
// Scripted backends of the colour, font and print dialogs and of the help engines:
// each records what it was handed (the whole record, with the memory it points to)
// and answers from a script (cancel when the script is empty). Install() puts it in
// its slot of the UI backend for the lifetime of the returned guard.
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ColorDialogUi.h"
#include "platform/win32/FontDialogUi.h"
#include "platform/win32/HelpUi.h"
#include "platform/win32/PrintDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace testing_dialogs {

// The record is a shallow copy: its pointers still lead to the caller's memory, which may have
// changed or gone once the call returns. Check custom and templateName instead of following them.
struct ShownColorDialog {
  win32::CHOOSECOLORA record;
  std::array<win32::COLORREF, 16> custom;  // the table lpCustColors points to
  // Has no value when lpTemplateName was null, so a missing name can be told from an empty one.
  std::optional<std::string> templateName;
};

class ScriptedColorDialog : public win32::ColorDialogUi {
 public:
  struct Answer {
    win32::DialogAnswer answer;
    win32::COLORREF color = 0;
  };
  std::vector<ShownColorDialog> shown;
  std::deque<Answer> answers;

  void Confirm(win32::COLORREF color) {
    answers.push_back({win32::DialogAnswer::Confirmed(), color});
  }
  void Cancel() { answers.push_back({win32::DialogAnswer::Cancelled()}); }
  void Fail(win32::DWORD code) { answers.push_back({win32::DialogAnswer::Failed(code)}); }

  win32::DialogAnswer ChooseColor(win32::CHOOSECOLORA& cc) override {
    ShownColorDialog s{cc, {}, std::nullopt};
    // Reads 16 entries without a null check, so the caller must supply a full table. The copy is
    // taken before a confirmed answer overwrites entry 0 below.
    for (int i = 0; i < 16; ++i) s.custom[i] = cc.lpCustColors[i];
    if (cc.lpTemplateName) s.templateName = std::string(cc.lpTemplateName);
    shown.push_back(s);
    if (answers.empty()) return win32::DialogAnswer::Cancelled();
    // Copied by value because pop_front() destroys the element that front() refers to.
    const Answer a = answers.front();
    answers.pop_front();
    if (a.answer.result != 0) {
      cc.rgbResult = a.color;
      // The user defines a custom colour: it must not come back in the next call.
      cc.lpCustColors[0] = 0x123456;
    }
    return a.answer;
  }

  win32::ScopedUi Install() {
    win32::UiBackend ui = win32::CurrentUi();
    ui.colorDialog = this;
    return win32::ScopedUi(ui);
  }
};

struct ShownFontDialog {
  win32::CHOOSEFONTA record;
  win32::LOGFONTA font;  // what lpLogFont points to
  int logPixelsY;
};

class ScriptedFontDialog : public win32::FontDialogUi {
 public:
  struct Answer {
    win32::DialogAnswer answer;
    win32::LOGFONTA font{};
    win32::COLORREF color = 0;
  };
  std::vector<ShownFontDialog> shown;
  std::deque<Answer> answers;

  void Confirm(const win32::LOGFONTA& font, win32::COLORREF color = 0) {
    answers.push_back({win32::DialogAnswer::Confirmed(), font, color});
  }
  void Cancel() { answers.push_back({win32::DialogAnswer::Cancelled()}); }
  void Fail(win32::DWORD code) { answers.push_back({win32::DialogAnswer::Failed(code)}); }

  win32::DialogAnswer ChooseFont(win32::CHOOSEFONTA& cf, int logPixelsY) override {
    // Logged before the answer is applied, so the log keeps the preset font although a confirmed
    // answer overwrites *lpLogFont. lpLogFont must not be null.
    shown.push_back({cf, *cf.lpLogFont, logPixelsY});
    if (answers.empty()) return win32::DialogAnswer::Cancelled();
    const Answer a = answers.front();
    answers.pop_front();
    if (a.answer.result != 0) {
      *cf.lpLogFont = a.font;
      cf.rgbColors = a.color;
    }
    return a.answer;
  }

  win32::ScopedUi Install() {
    win32::UiBackend ui = win32::CurrentUi();
    ui.fontDialog = this;
    return win32::ScopedUi(ui);
  }
};

class ScriptedPrintDialog : public win32::PrintDialogUi {
 public:
  struct Answer {
    win32::DialogAnswer answer;
    // Return() sets only the outcome, so these defaults reach the record: Return(1, 0) writes
    // pages 0 to 0, one copy and Flags 0.
    win32::WORD from = 0, to = 0, copies = 1;
    win32::DWORD flags = 0;
  };
  std::vector<win32::PRINTDLGA> shown;
  std::deque<Answer> answers;
  bool defaultPrinter = true;

  void Confirm(win32::WORD from, win32::WORD to, win32::WORD copies, win32::DWORD flags = 0) {
    answers.push_back({win32::DialogAnswer::Confirmed(), from, to, copies, flags});
  }
  void Return(win32::BOOL result, win32::DWORD error) { answers.push_back({{result, error}}); }
  void Cancel() { answers.push_back({win32::DialogAnswer::Cancelled()}); }
  void Fail(win32::DWORD code) { answers.push_back({win32::DialogAnswer::Failed(code)}); }

  win32::DialogAnswer PrintDlg(win32::PRINTDLGA& pd) override {
    shown.push_back(pd);
    if (answers.empty()) return win32::DialogAnswer::Cancelled();
    const Answer a = answers.front();
    answers.pop_front();
    if (a.answer.result != 0) {
      pd.nFromPage = a.from;
      pd.nToPage = a.to;
      pd.nCopies = a.copies;
      // Replaces the whole value: bits the caller had set are lost unless the script passes them
      // to Confirm().
      pd.Flags = a.flags;
    }
    return a.answer;
  }
  bool HasDefaultPrinter() override { return defaultPrinter; }

  win32::ScopedUi Install() {
    win32::UiBackend ui = win32::CurrentUi();
    ui.printDialog = this;
    return win32::ScopedUi(ui);
  }
};

class ScriptedHelp : public win32::HelpUi {
 public:
  std::vector<win32::HelpCall> calls;
  bool htmlInstalled = true;

  win32::BOOL WinHelp(const win32::HelpCall& call) override {
    calls.push_back(call);
    return win32::TRUE;
  }
  bool HtmlHelpInstalled() override { return htmlInstalled; }
  // Returns a zero window handle even though the call is logged, whatever htmlInstalled says.
  win32::HWND HtmlHelp(const win32::HelpCall& call) override {
    calls.push_back(call);
    return 0;
  }

  win32::ScopedUi Install() {
    win32::UiBackend ui = win32::CurrentUi();
    ui.help = this;
    return win32::ScopedUi(ui);
  }
};

}  // namespace testing_dialogs
