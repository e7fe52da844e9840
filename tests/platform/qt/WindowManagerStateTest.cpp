// Whether a window manager has taken a window, as the message pass asks it before it
// lets a window shown just before be hidden again, on a real X server: the WM_STATE a
// manager sets, including the Withdrawn state it leaves on a window it was shown before.
#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/qt/X11Shape.h"

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, std::uint16_t(std::char_traits<char>::length(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

struct StateCase {
  const char* what;
  std::optional<std::uint32_t> state;  // WM_STATE's state field; none: no WM_STATE
  bool managed;
};

class WindowManagerState : public ::testing::TestWithParam<StateCase> {};

TEST_P(WindowManagerState, FollowsTheStateTheManagerSet) {
  xcb_connection_t* c = Connection();
  if (!c) GTEST_SKIP() << "no X display (./test starts Xvfb)";
  QWidget window;
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (const auto state = GetParam().state) {
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const std::uint32_t value[2] = {*state, XCB_NONE};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, wmState, wmState, 32, 2, value);
  }
  EXPECT_EQ(qtk::x11::ManagedByWindowManager(id), GetParam().managed) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(States, WindowManagerState,
                         ::testing::Values(StateCase{"never taken", std::nullopt, false},
                                           StateCase{"hidden after an earlier show (Withdrawn)", 0u,
                                                     false},
                                           StateCase{"taken and shown (Normal)", 1u, true},
                                           StateCase{"taken and iconified (Iconic)", 3u, true}));

}  // namespace

int main(int argc, char** argv) {
  // An X connection where there is a display; else the tests skip.
  qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
