#pragma once
// The program's own X connection, as Qt holds it, and the atoms named on it.
#include <string_view>

#include <xcb/xcb.h>

namespace qtk::x11 {

// Qt's xcb connection; nullptr where there is none (offscreen, native Wayland).
xcb_connection_t* Connection();

// The atom of `name` on `c` (XCB_ATOM_NONE when the server gives none). An atom lives
// as long as the server, so each name is asked for once per connection: the checks at
// every show use atoms, and each round trip there waits for the server to finish the
// shape sent just before.
xcb_atom_t Atom(xcb_connection_t* c, std::string_view name);

}  // namespace qtk::x11
