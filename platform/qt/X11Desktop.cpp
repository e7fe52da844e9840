/*
 * Asks the X server about the window manager, the keyboard focus and window positions, waiting for
 * each reply. Replies come from malloc, so fields are copied out before std::free. Only the window
 * manager check keeps its answer.
 */
#include "platform/qt/X11Desktop.h"

#include <cstdlib>
#include <string>

#include <xcb/xcb.h>

#include "platform/qt/X11Connection.h"

namespace qtk::x11 {
namespace {

xcb_window_t Root(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The window manager's name (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window).
std::string WindowManagerName(xcb_connection_t* c) {
  xcb_get_property_reply_t* check = xcb_get_property_reply(
      c,
      xcb_get_property(c, 0, Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  // One window id is 4 bytes; a missing property has length 0 and ends as XCB_NONE.
  const xcb_window_t wm = check && xcb_get_property_value_length(check) == 4
                              ? *static_cast<const xcb_window_t*>(xcb_get_property_value(check))
                              : xcb_window_t(XCB_NONE);
  std::free(check);
  if (wm == XCB_NONE) return {};
  // The length 64 counts 32-bit units, so up to 256 bytes of name are read.
  xcb_get_property_reply_t* name = xcb_get_property_reply(
      c, xcb_get_property(c, 0, wm, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 0, 64),
      nullptr);
  std::string text;
  if (name)
    text.assign(static_cast<const char*>(xcb_get_property_value(name)),
                std::size_t(xcb_get_property_value_length(name)));
  std::free(name);
  return text;
}

}  // namespace

bool WestonWindowManager() {
  // Asked once: the window manager of a session does not change under the program.
  static const bool weston = [] {
    // The first answer stays, even false for want of a connection, so Qt must be connected by
    // then.
    xcb_connection_t* c = Connection();
    return c && WindowManagerName(c) == "Weston WM";
  }();
  return weston;
}

bool KeyboardWithNobody() {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (!r) return false;
  const xcb_window_t focus = r->focus;
  std::free(r);
  return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == Root(c);
}

std::optional<QPoint> RootPosition(std::uint32_t window) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  // Translating (0, 0) also works for a window reparented into a frame, whose own geometry is
  // relative to that frame.
  xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr);
  if (!r) return std::nullopt;
  const QPoint at(r->dst_x, r->dst_y);
  std::free(r);
  return at;
}

}  // namespace qtk::x11
