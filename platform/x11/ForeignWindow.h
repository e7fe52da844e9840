#pragma once
// Another program's X11 window, shaped through the X SHAPE extension: the bounding
// shape (what is drawn) and the input shape (where clicks land) both become the given
// rectangles; Reset gives the window back its plain rectangle.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/win32/Types.h"

namespace x11 {

enum class ForeignErrorKind {
  NoDisplay,         // no X display to connect to
  NoShapeExtension,  // the X server has no SHAPE extension
  NotFound,          // no window with that id or title
  Ambiguous,         // several windows carry that title
  Refused,           // the server refused the change (e.g. the window went away)
};

struct ForeignWindowError : std::runtime_error {
  ForeignWindowError(ForeignErrorKind kind, std::string subject);
  ForeignErrorKind kind;
  std::string subject;  // the display name, window id or title concerned
};

using WindowId = unsigned long;

// A connection to the X display named by $DISPLAY (or `name`).
class ForeignDisplay {
 public:
  // Throws ForeignWindowError (NoDisplay, NoShapeExtension).
  explicit ForeignDisplay(const std::string& name = {});
  ~ForeignDisplay();
  ForeignDisplay(const ForeignDisplay&) = delete;
  ForeignDisplay& operator=(const ForeignDisplay&) = delete;

  // The window `id`, checked to exist. Throws NotFound.
  WindowId ById(WindowId id);
  // The one window whose title (_NET_WM_NAME, else WM_NAME) is `title`, exactly.
  // Throws NotFound or Ambiguous.
  WindowId ByTitle(const std::string& title);

  // The window's size in pixels. Throws NotFound.
  void Size(WindowId window, int& width, int& height);

  // Sets the bounding and input shape to `rects` moved by (dx, dy), in the window's
  // coordinates. Throws Refused when the server does not take it.
  void Shape(WindowId window, std::span<const win32::RECT> rects, int dx, int dy);
  // Removes both shapes: the window is its rectangle again. Throws Refused.
  void Reset(WindowId window);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace x11
