#pragma once
// From the layer's window handles to the Qt widgets behind them.
#include "platform/win32/Types.h"

class QWidget;

namespace qtk {

class FormWindow;

// The top-level widget of a live form window, or nullptr for 0, stale or foreign handles.
QWidget* WidgetFor(win32::HWND hWnd);
FormWindow* FormWindowFor(win32::HWND hWnd);

}  // namespace qtk
