#pragma once
// The sizes of the frame that the layer draws around a shaped window, in pixels. A
// window region is given in window coordinates, so these are the offsets of the client
// area inside the window:
//
//   +-------------------------------------------+  ^ SM_CYBORDER + SM_CYDLGFRAME
//   | caption bar                               |  ^ SM_CYCAPTION
//   | +---------------------------------------+ |
//   | | client area                           | |
//   |<> SM_CXBORDER + SM_CXDLGFRAME on each side |
namespace win32 {

constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;

// The metric `index` in pixels; 0 for an index the layer does not know.
int GetSystemMetrics(int index);

// The frame as the layer paints it: the client area's offset inside the window and the
// window's outer size for a given client size.
struct FrameMetrics {
  int left = 0;     // SM_CXBORDER + SM_CXDLGFRAME
  int top = 0;      // SM_CYCAPTION + SM_CYBORDER + SM_CYDLGFRAME
  int right = 0;    // as left
  int bottom = 0;   // SM_CYBORDER + SM_CYDLGFRAME
  int caption = 0;  // SM_CYCAPTION: height of the caption bar
};
FrameMetrics LayerFrame();

}  // namespace win32
