/*
 * Packs each help request into a HelpCall and passes it to the help backend that is current at
 * that moment. HTML requests first go through an entry point lookup, which yields nothing while
 * that engine is absent. Separately, HelpFileToShow reduces a HelpCall to the file a viewer should
 * open.
 */
#include "platform/win32/Help.h"

#include "platform/win32/HelpUi.h"
#include "platform/win32/UiBackend.h"

namespace win32 {
namespace {

HelpCall MakeCall(HelpEngine engine, HWND owner, const char* file, UINT command,
                  std::uintptr_t data) {
  return HelpCall{engine, owner, file ? std::string(file) : std::string(), command, data};
}

// A caller may keep this pointer after LoadHtmlHelpA returned it, so the backend and the engine's
// presence are checked again on each call.
HWND CallHtmlEngine(HWND hwndCaller, const char* pszFile, UINT uCommand, std::uintptr_t dwData) {
  HelpUi* ui = CurrentUi().help;
  if (!ui || !ui->HtmlHelpInstalled()) return 0;
  return ui->HtmlHelp(MakeCall(HelpEngine::Html, hwndCaller, pszFile, uCommand, dwData));
}

// Unlisted commands count as showing help here, while HtmlShows treats them as showing none.
bool ClassicShows(UINT command) {
  switch (command) {
    case HELP_QUIT:
    case HELP_SETCONTENTS:
    case HELP_SETPOPUP_POS:
    case HELP_SETWINPOS: return false;
    default: return true;
  }
}

bool HtmlShows(UINT command) {
  switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
    case HH_KEYWORD_LOOKUP:
    case HH_HELP_CONTEXT:
    case HH_ALINK_LOOKUP: return true;
    default: return false;
  }
}

}  // namespace

BOOL WinHelpA(HWND hWndMain, const char* lpszHelp, UINT uCommand, std::uintptr_t dwData) {
  HelpUi* ui = CurrentUi().help;
  if (!ui) return FALSE;
  return ui->WinHelp(MakeCall(HelpEngine::Classic, hWndMain, lpszHelp, uCommand, dwData));
}

HtmlHelpProcA LoadHtmlHelpA() {
  HelpUi* ui = CurrentUi().help;
  return ui && ui->HtmlHelpInstalled() ? &CallHtmlEngine : nullptr;
}

HWND HtmlHelpA(HWND hwndCaller, const char* pszFile, UINT uCommand, std::uintptr_t dwData) {
  HtmlHelpProcA proc = LoadHtmlHelpA();
  return proc ? proc(hwndCaller, pszFile, uCommand, dwData) : 0;
}

std::optional<std::string> HelpFileToShow(const HelpCall& call) {
  const bool shows =
      call.engine == HelpEngine::Classic ? ClassicShows(call.command) : HtmlShows(call.command);
  if (!shows) return std::nullopt;
  std::string file = call.file;
  if (call.engine == HelpEngine::Html) {
    // "file.chm::/topic.htm" and "file.chm>main" both end up as "file.chm"; a name that starts
    // with either mark becomes empty and gives no file.
    if (auto topic = file.find("::"); topic != std::string::npos) file.resize(topic);
    if (auto window = file.find('>'); window != std::string::npos) file.resize(window);
  }
  if (file.empty()) return std::nullopt;
  return file;
}

}  // namespace win32
