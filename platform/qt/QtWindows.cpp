/*
 * Resolves handles through the layer's window lookup; the dynamic_cast yields nullptr both for a
 * null result and for another kind of window.
 */
#include "platform/qt/QtWindows.h"

#include "platform/qt/FormWindow.h"
#include "platform/qt/QtFormPeer.h"
#include "platform/win32/Window.h"

namespace qtk {

FormWindow* FormWindowFor(win32::HWND hWnd) {
  auto* peer = dynamic_cast<QtFormPeer*>(win32::LookupWindow(hWnd));
  return peer ? peer->window() : nullptr;
}

QWidget* WidgetFor(win32::HWND hWnd) { return FormWindowFor(hWnd); }

}  // namespace qtk
