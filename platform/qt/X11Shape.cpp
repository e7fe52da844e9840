#include "platform/qt/X11Shape.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/qt/X11Connection.h"
#include "platform/x11/ShapeRequest.h"

namespace qtk::x11 {
namespace {

xcb_connection_t* ShapeConnection() {
  xcb_connection_t* c = Connection();
  if (!c) return nullptr;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  return shape && shape->present ? c : nullptr;
}

// `lead` goes first when the list has a rectangle and stays banded with it. The list
// lives on for the next shape: a noise picture's half a megabyte would otherwise be
// new memory, faulted in page by page, at every test display.
const std::vector<xcb_rectangle_t>& ToXcb(std::span<const QRect> rects,
                                          std::optional<xcb_rectangle_t> lead = std::nullopt) {
  static std::vector<xcb_rectangle_t> out;
  out.clear();
  out.reserve(rects.size() + 1);
  if (lead) out.push_back(*lead);
  for (const QRect& r : rects) {
    if (r.isEmpty()) continue;
    out.push_back({std::int16_t(std::clamp(r.x(), -32768, 32767)),
                   std::int16_t(std::clamp(r.y(), -32768, 32767)),
                   std::uint16_t(std::min(r.width(), 65535)),
                   std::uint16_t(std::min(r.height(), 65535))});
  }
  if (lead && (out.size() == 1 || !::x11::LeadsAbove({lead->x, lead->y}, out[1].y)))
    out.erase(out.begin());  // nothing to lead, or it would not be a band of its own
  return out;
}

// Sends `rects` as the bounding shape of `id` (`replace`) or adds them to it, in parts.
void Send(xcb_connection_t* c, bool replace, xcb_window_t id,
          const std::vector<xcb_rectangle_t>& rects) {
  const std::size_t perRequest = (std::size_t(xcb_get_maximum_request_length(c)) - 4) / 2;
  ::x11::SendInParts(
      rects.size(), perRequest, replace, [&](bool set, std::size_t first, std::size_t count) {
        xcb_shape_rectangles(c, std::uint8_t(set ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION),
                             XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             std::uint32_t(count), rects.data() + first);
      });
}

}  // namespace

bool HasShape() { return ShapeConnection() != nullptr; }

void SetShape(std::uint32_t window, std::span<const QRect> rects) {
  xcb_connection_t* c = ShapeConnection();
  if (!c) return;
  // Led by a pixel just above the window (our windows have no X border), which spares the
  // server a pass over the whole shape at every map and restack.
  constexpr ::x11::LeadPixel lead = ::x11::LeadPixelAbove(0);
  const std::vector<xcb_rectangle_t>& xr =
      ToXcb(rects, xcb_rectangle_t{std::int16_t(lead.x), std::int16_t(lead.y), 1, 1});
  Send(c, true, window, xr);
  // No input shape of its own: the window then takes clicks exactly where its bounding
  // shape shows it. The same rectangles again as an input shape would double the
  // server's work on every shape, map and restack.
  xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
  xcb_flush(c);
}

void AddToBoundingShape(std::uint32_t window, std::span<const QRect> rects) {
  xcb_connection_t* c = ShapeConnection();
  if (!c) return;
  const std::vector<xcb_rectangle_t>& xr = ToXcb(rects);
  if (!xr.empty()) Send(c, false, window, xr);
  xcb_flush(c);
}

void ClearShape(std::uint32_t window) {
  xcb_connection_t* c = ShapeConnection();
  if (!c) return;
  xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_NONE);
  xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
  xcb_flush(c);
}

namespace {

// An Expose event carries the sequence number of the last request of ours the server had
// handled when it made the event. One with the map notice's number was made by the same
// map, before the server saw any request sent since, among them the put of the whole
// window that Qt makes on the map notice: that put covers it.
class MapExposures : public QAbstractNativeEventFilter {
 public:
  static MapExposures& Get() {
    static MapExposures* filter = [] {
      auto* f = new MapExposures;
      qGuiApp->installNativeEventFilter(f);
      return f;
    }();
    return *filter;
  }
  void Watch(xcb_window_t window, bool on) {
    if (on) {
      windows_.emplace(window, Map{});
    } else {
      windows_.erase(window);
    }
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (windows_.empty() || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        const auto it = windows_.find(map->window);
        if (it != windows_.end() && map->event == map->window) it->second = {true, map->sequence};
        return false;
      }
      case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        const auto it = windows_.find(expose->window);
        if (it == windows_.end() || !it->second.pending) return false;
        if (it->second.sequence != expose->sequence) {
          it->second.pending = false;
          return false;
        }
        if (expose->count == 0) it->second.pending = false;
        return true;
      }
      default: return false;
    }
  }

 private:
  struct Map {
    bool pending = false;        // mapped, its exposures may still come
    std::uint16_t sequence = 0;  // of the map notice
  };
  std::unordered_map<xcb_window_t, Map> windows_;
};

// The screen number is the one after the dot in the display name, 0 by default.
int ScreenNumber() {
  int screen = 0;
  if (const char* display = std::getenv("DISPLAY")) {
    const std::string name(display);
    const auto colon = name.rfind(':');
    const auto dot = name.find('.', colon == std::string::npos ? 0 : colon);
    if (dot != std::string::npos) screen = std::atoi(name.c_str() + dot + 1);
  }
  return screen;
}

bool SelectionOwned(xcb_connection_t* c, const std::string& selection) {
  const xcb_atom_t id = Atom(c, selection);
  if (id == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, id), nullptr);
  const bool owned = owner && owner->owner != XCB_NONE;
  std::free(owner);
  return owned;
}

}  // namespace

void DropMapExposures(std::uint32_t window, bool on) {
  if (Connection() && window != 0) MapExposures::Get().Watch(window, on);
}

bool WindowManagerRunning() {
  xcb_connection_t* c = Connection();
  return c && SelectionOwned(c, "WM_S" + std::to_string(ScreenNumber()));
}

bool ManagedByWindowManager(std::uint32_t window) {
  xcb_connection_t* c = Connection();
  if (!c) return true;
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 2), nullptr);
  // A window shown before keeps the WithdrawnState (0) the manager set when it was hidden.
  const bool managed = reply && xcb_get_property_value_length(reply) >= 4 &&
                       *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) != 0;
  std::free(reply);
  return managed;
}

bool CompositorRunning() {
  xcb_connection_t* c = Connection();
  return c && SelectionOwned(c, "_NET_WM_CM_S" + std::to_string(ScreenNumber()));
}

void Sync() {
  xcb_connection_t* c = Connection();
  if (!c) return;
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace qtk::x11
