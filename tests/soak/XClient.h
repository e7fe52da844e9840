#pragma once
// The X server's view of this program, through a connection of the test's own: the
// resources the server holds for the program's client (X-Resource extension), and
// pointer clicks sent as if by a person (XTEST), so they pass the window's input shape.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace soak {

class XClient {
 public:
  // Connects to $DISPLAY and finds the client whose resources start at `resourceBase`
  // (the program's own X connection). Throws std::runtime_error when the server lacks
  // the extensions or there is no display.
  explicit XClient(std::uint32_t resourceBase);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // Resources the server holds for the program, by type ("WINDOW", "PIXMAP", "GC", ...).
  std::map<std::string, std::uint32_t> Resources();
  // Bytes of the program's pixmaps in the server.
  std::uint64_t PixmapBytes();
  // A left click at screen position (x, y).
  void Click(int x, int y);

 private:
  std::string AtomName(std::uint32_t atom);

  xcb_connection_t* conn_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t client_ = 0;  // an XID of the program's client, for the queries
  std::map<std::uint32_t, std::string> atomNames_;
};

}  // namespace soak
