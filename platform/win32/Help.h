#pragma once
// The two help engines. The classic engine is always there; the HTML engine lives in
// its own library (hhctrl.ocx), which the layer models as an engine that may be
// missing. On this desktop both hand the help file to the viewer for its kind of file.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win32/Types.h"

namespace win32 {

// Classic engine commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_SETPOPUP_POS = 0x000D;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HELP_MULTIKEY = 0x0201;
constexpr UINT HELP_SETWINPOS = 0x0203;

// HTML engine commands.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_KEYWORD_LOOKUP = 0x000D;
constexpr UINT HH_DISPLAY_TEXT_POPUP = 0x000E;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;
constexpr UINT HH_ALINK_LOOKUP = 0x0013;
constexpr UINT HH_INITIALIZE = 0x001C;
constexpr UINT HH_UNINITIALIZE = 0x001D;

enum class HelpEngine { Classic, Html };

// One call of a help engine, as it was made.
struct HelpCall {
  HelpEngine engine = HelpEngine::Classic;
  HWND owner = 0;
  std::string file;  // ANSI bytes; empty for a null file
  UINT command = 0;
  std::uintptr_t data = 0;
};

// Classic engine. TRUE when the request was taken, FALSE when no backend is installed
// or it could not be handed on.
BOOL WinHelpA(HWND hWndMain, const char* lpszHelp, UINT uCommand, std::uintptr_t dwData);

// The HTML engine's entry point, as found in its library.
using HtmlHelpProcA = HWND (*)(HWND, const char*, UINT, std::uintptr_t);
// The entry point, or nullptr when the library or its entry point is missing.
HtmlHelpProcA LoadHtmlHelpA();
// Calls the HTML engine through LoadHtmlHelpA; 0 when it is missing. Its result is the
// help window's handle, which on this desktop is never one of ours (0).
HWND HtmlHelpA(HWND hwndCaller, const char* pszFile, UINT uCommand, std::uintptr_t dwData);

// The local file a viewer should open for `call`, or nothing when the command shows
// no help (quit, close, set-up commands) or names no file. An HTML engine file name may
// carry a topic ("file.chm::/topic.htm") and a window (">main"): only the file part
// is kept. Relative names stay relative (the viewer's caller resolves them).
std::optional<std::string> HelpFileToShow(const HelpCall& call);

}  // namespace win32
