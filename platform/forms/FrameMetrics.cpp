/*
 * Sums border and dialog frame thickness per axis, keeps the caption height apart, and reads the
 * metrics anew each call.
 */
#include "platform/forms/FrameMetrics.h"

#include "platform/win32/SystemMetrics.h"

namespace forms {

FrameMetrics CurrentFrameMetrics() {
  using namespace win32;
  return FrameMetrics{GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME),
                      GetSystemMetrics(SM_CYCAPTION),
                      GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME)};
}

}  // namespace forms
