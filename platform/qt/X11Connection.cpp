/*
 * Finds the xcb connection Qt holds and turns names into atoms on it, remembering the answers for
 * one connection at a time.
 */
#include "platform/qt/X11Connection.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace qtk::x11 {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name) {
  static xcb_connection_t* askedOn = nullptr;
  static std::unordered_map<std::string, xcb_atom_t> atoms;
  // Atom numbers are only good on the server that gave them, so another connection starts afresh.
  if (askedOn != c) {
    atoms.clear();
    askedOn = c;
  }
  std::string key(name);
  if (const auto it = atoms.find(key); it != atoms.end()) return it->second;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, std::uint16_t(key.size()), key.c_str()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  // A failed request is not remembered, so the next call asks again.
  if (atom != XCB_ATOM_NONE) atoms.emplace(std::move(key), atom);
  return atom;
}

}  // namespace qtk::x11
