/*
 * Opens a separate xcb connection and uses it to watch another client of the same X server. The
 * constructor checks for both extensions and settles which listed client to ask about; the two
 * queries then depend on that id, and the click depends on the root window found there. Each query
 * waits for its reply, so the figures are the server's at that moment, and a missing reply becomes
 * an exception.
 */
#include "tests/soak/XClient.h"

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <stdexcept>

namespace soak {

XClient::XClient(std::uint32_t resourceBase) {
  conn_ = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even when it fails, so the error is asked for separately, and
  // the failed connection still has to be released.
  if (xcb_connection_has_error(conn_)) {
    xcb_disconnect(conn_);
    conn_ = nullptr;
    throw std::runtime_error("no X display");
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
  // These replies belong to the connection's own cache and must not be freed, unlike the ones
  // below.
  const xcb_query_extension_reply_t* res = xcb_get_extension_data(conn_, &xcb_res_id);
  const xcb_query_extension_reply_t* test = xcb_get_extension_data(conn_, &xcb_test_id);
  if (!res || !res->present || !test || !test->present)
    throw std::runtime_error("the X server lacks X-Resource or XTEST");
  xcb_res_query_clients_reply_t* clients =
      xcb_res_query_clients_reply(conn_, xcb_res_query_clients(conn_), nullptr);
  if (!clients) throw std::runtime_error("X-Resource: no client list");
  xcb_res_client_iterator_t it = xcb_res_query_clients_clients_iterator(clients);
  for (; it.rem; xcb_res_client_next(&it)) {
    // The mask covers the id bits a client picks for itself; clearing them on both sides leaves
    // the part that identifies the client. With mask 0x1FFFFF, 0x600005 and 0x600000 both become
    // 0x600000.
    if ((it.data->resource_base & ~it.data->resource_mask) ==
        (resourceBase & ~it.data->resource_mask))
      client_ = it.data->resource_base;
  }
  std::free(clients);
  if (client_ == 0) throw std::runtime_error("X-Resource: the program's client is not listed");
}

XClient::~XClient() {
  if (conn_) xcb_disconnect(conn_);
}

std::string XClient::AtomName(std::uint32_t atom) {
  auto found = atomNames_.find(atom);
  if (found != atomNames_.end()) return found->second;
  // Stays as the name when the server gives no reply, and is cached like a real one.
  std::string name = "atom " + std::to_string(atom);
  if (xcb_get_atom_name_reply_t* r =
          xcb_get_atom_name_reply(conn_, xcb_get_atom_name(conn_, atom), nullptr)) {
    // The name in the reply has no terminating zero, so its length is passed along.
    name.assign(xcb_get_atom_name_name(r),
                static_cast<std::size_t>(xcb_get_atom_name_name_length(r)));
    std::free(r);
  }
  return atomNames_[atom] = name;
}

std::map<std::string, std::uint32_t> XClient::Resources() {
  std::map<std::string, std::uint32_t> out;
  xcb_res_query_client_resources_reply_t* r = xcb_res_query_client_resources_reply(
      conn_, xcb_res_query_client_resources(conn_, client_), nullptr);
  if (!r) throw std::runtime_error("X-Resource: the program's client is gone");
  xcb_res_type_iterator_t it = xcb_res_query_client_resources_types_iterator(r);
  // A type the server doesn't list has no entry in the map. The first sight of a type costs an
  // extra round trip for its name.
  for (; it.rem; xcb_res_type_next(&it)) out[AtomName(it.data->resource_type)] = it.data->count;
  std::free(r);
  return out;
}

std::uint64_t XClient::PixmapBytes() {
  xcb_res_query_client_pixmap_bytes_reply_t* r = xcb_res_query_client_pixmap_bytes_reply(
      conn_, xcb_res_query_client_pixmap_bytes(conn_, client_), nullptr);
  if (!r) throw std::runtime_error("X-Resource: the program's client is gone");
  // The total comes in two 32-bit halves: an overflow of 1 with bytes 4096 gives 4294971392.
  const std::uint64_t bytes = (std::uint64_t{r->bytes_overflow} << 32) | r->bytes;
  std::free(r);
  return bytes;
}

void XClient::Click(int x, int y) {
  // The button events carry no position, so the pointer has to be moved first. Detail 0 makes the
  // coordinates absolute on the root window.
  xcb_test_fake_input(conn_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  xcb_test_fake_input(conn_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(conn_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // A round trip, so the server has taken the input before the program looks for it.
  std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

}  // namespace soak
