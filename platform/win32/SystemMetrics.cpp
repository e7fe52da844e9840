#include "platform/win32/SystemMetrics.h"

namespace win32 {
namespace {

// A classic thin frame: a 1-pixel border line, a 3-pixel frame band inside it, and an
// 18-pixel caption bar below the top band.
constexpr int kCaption = 18;
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDlgFrame;
    default: return 0;
  }
}

FrameMetrics LayerFrame() {
  const int side = kBorder + kDlgFrame;
  return {side, kCaption + side, side, side, kCaption};
}

}  // namespace win32
