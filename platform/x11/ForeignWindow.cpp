/*
 * Shapes windows of other X clients over a connection of its own. A ForeignDisplay connects and
 * checks for the SHAPE extension; a window found by id or title can then go to Size, Shape or
 * Reset. Xlib queues requests and reports their errors later through a handler, so the calls on a
 * window run under an ErrorTrap, which syncs to learn of failures. The recorded error is
 * process-wide, so traps must not nest or overlap across threads.
 */
#include "platform/x11/ForeignWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/x11/ShapeRequest.h"

namespace x11 {
namespace {

// The first X error since the trap was set; Xlib reports errors through one
// process-wide handler.
int g_error = 0;

// Returning normally lets the program go on, where Xlib's default handler would end it.
int RecordError(Display*, XErrorEvent* event) {
  if (g_error == 0) g_error = event->error_code;
  return 0;
}

// Catches X errors of the requests made while it lives; Failed() syncs first.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : display_(d) {
    // Errors of earlier requests must arrive before the handler changes, or this trap would count
    // them as its own.
    XSync(display_, False);
    g_error = 0;
    saved_ = XSetErrorHandler(RecordError);
  }
  ~ErrorTrap() {
    // Errors still on their way must reach RecordError before the former handler is back.
    XSync(display_, False);
    XSetErrorHandler(saved_);
  }
  bool Failed() {
    XSync(display_, False);
    return g_error != 0;
  }

 private:
  Display* display_;
  int (*saved_)(Display*, XErrorEvent*);
};

std::string Hex(WindowId id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// X rectangles hold 16-bit positions; 40000 becomes 32767.
short Clamp16(long v) { return static_cast<short>(std::clamp<long>(v, -32768, 32767)); }

// The window's attributes; throws ForeignWindowError(NotFound) when there is no such window.
XWindowAttributes AttributesOf(Display* display, WindowId window) {
  XWindowAttributes attributes{};
  ErrorTrap trap(display);
  if (!XGetWindowAttributes(display, window, &attributes) || trap.Failed())
    throw ForeignWindowError(ForeignErrorKind::NotFound, Hex(window));
  return attributes;
}

}  // namespace

ForeignWindowError::ForeignWindowError(ForeignErrorKind kind_, std::string subject_)
    : std::runtime_error("foreign window: " + subject_),
      kind(kind_),
      subject(std::move(subject_)) {}

struct ForeignDisplay::Impl {
  Display* display = nullptr;
  Atom netWmName = None;
  Atom utf8 = None;

  // The window's title: _NET_WM_NAME (UTF-8) where set, else WM_NAME.
  bool Title(Window w, std::string& title) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts four-byte units, so at most 16,384 bytes of the title are read.
    if (XGetWindowProperty(display, w, netWmName, 0, 4096, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      const bool ok = type == utf8 && format == 8;
      if (ok) title.assign(reinterpret_cast<const char*>(data), count);
      // A property of another type can come with a buffer too, so it is freed before WM_NAME is
      // tried.
      XFree(data);
      if (ok) return true;
    }
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name != nullptr) {
      title = name;
      XFree(name);
      return true;
    }
    return false;
  }

  // Walks the tree depth first and compares windows at every level, so a title carried by both a
  // parent and its child counts twice and makes ByTitle report Ambiguous.
  void Collect(Window w, const std::string& wanted, std::vector<Window>& found) {
    std::string title;
    if (Title(w, title) && title == wanted) found.push_back(w);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) Collect(children[i], wanted, found);
    if (children != nullptr) XFree(children);
  }
};

ForeignDisplay::ForeignDisplay(const std::string& name) : impl_(std::make_unique<Impl>()) {
  impl_->display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (impl_->display == nullptr) {
    const char* env = std::getenv("DISPLAY");
    throw ForeignWindowError(ForeignErrorKind::NoDisplay, !name.empty()    ? name
                                                          : env != nullptr ? env
                                                                           : "");
  }
  int event = 0, error = 0;
  if (!XShapeQueryExtension(impl_->display, &event, &error)) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    XCloseDisplay(impl_->display);
    impl_->display = nullptr;
    throw ForeignWindowError(ForeignErrorKind::NoShapeExtension, name);
  }
  impl_->netWmName = XInternAtom(impl_->display, "_NET_WM_NAME", False);
  impl_->utf8 = XInternAtom(impl_->display, "UTF8_STRING", False);
}

ForeignDisplay::~ForeignDisplay() {
  if (impl_->display != nullptr) XCloseDisplay(impl_->display);
}

WindowId ForeignDisplay::ById(WindowId id) {
  XWindowAttributes attributes{};
  ErrorTrap trap(impl_->display);
  if (id == 0 || !XGetWindowAttributes(impl_->display, id, &attributes) || trap.Failed())
    throw ForeignWindowError(ForeignErrorKind::NotFound, Hex(id));
  return id;
}

void ForeignDisplay::Size(WindowId window, int& width, int& height) {
  const XWindowAttributes attributes = AttributesOf(impl_->display, window);
  width = attributes.width;
  height = attributes.height;
}

WindowId ForeignDisplay::ByTitle(const std::string& title) {
  std::vector<Window> found;
  {
    // Windows may vanish while the tree is walked; their errors are ignored.
    ErrorTrap trap(impl_->display);
    impl_->Collect(DefaultRootWindow(impl_->display), title, found);
  }
  if (found.empty()) throw ForeignWindowError(ForeignErrorKind::NotFound, title);
  if (found.size() > 1) throw ForeignWindowError(ForeignErrorKind::Ambiguous, title);
  return found.front();
}

void ForeignDisplay::Shape(WindowId window, std::span<const win32::RECT> rects, int dx, int dy) {
  const XWindowAttributes attributes = AttributesOf(impl_->display, window);
  std::vector<XRectangle> xrects;
  xrects.reserve(rects.size() + 1);
  // With a border of 2 the pixel lies at (-2, -3).
  const LeadPixel lead = LeadPixelAbove(attributes.border_width);
  xrects.push_back(XRectangle{Clamp16(lead.x), Clamp16(lead.y), 1, 1});
  for (const win32::RECT& r : rects) {
    // Moved as long, then clamped, so edges keep their order. A rectangle wholly out of range
    // collapses to no width or height and is dropped: 40000 to 40010 becomes 32767 to 32767. The
    // widest one left, 32767 + 32768 = 65535, still fits the unsigned 16-bit size.
    const short left = Clamp16(long(r.left) + dx), top = Clamp16(long(r.top) + dy);
    const short right = Clamp16(long(r.right) + dx), bottom = Clamp16(long(r.bottom) + dy);
    if (right <= left || bottom <= top) continue;
    xrects.push_back(XRectangle{left, top, static_cast<unsigned short>(right - left),
                                static_cast<unsigned short>(bottom - top)});
  }
  // The lead pixel is skipped when the list reaches its row or is empty. Without a border it sits
  // at y = -1, so a first top of 0 keeps it and a first top of -1 drops it. An empty list must
  // stay empty, so that the window shows nothing.
  const bool led = xrects.size() > 1 && LeadsAbove(lead, xrects[1].y);
  XRectangle* list = xrects.data() + (led ? 0 : 1);
  const std::size_t count = xrects.size() - (led ? 0 : 1);
  ErrorTrap trap(impl_->display);
  for (int kind : {ShapeBounding, ShapeInput}) {
    // YXBanded promises the server sorted bands, so the rectangles must come in that order.
    SendInParts(count, kShapePart, true, [&](bool set, std::size_t first, std::size_t n) {
      XShapeCombineRectangles(impl_->display, window, kind, 0, 0, n ? list + first : nullptr,
                              static_cast<int>(n), set ? ShapeSet : ShapeUnion, YXBanded);
    });
  }
  if (trap.Failed()) throw ForeignWindowError(ForeignErrorKind::Refused, Hex(window));
}

void ForeignDisplay::Reset(WindowId window) {
  ErrorTrap trap(impl_->display);
  for (int kind : {ShapeBounding, ShapeInput}) {
    // Setting the mask None removes the shape altogether, whereas an empty rectangle list would
    // leave the window with nothing visible.
    XShapeCombineMask(impl_->display, window, kind, 0, 0, None, ShapeSet);
  }
  if (trap.Failed()) throw ForeignWindowError(ForeignErrorKind::Refused, Hex(window));
}

}  // namespace x11
