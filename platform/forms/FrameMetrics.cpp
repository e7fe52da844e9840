#include "platform/forms/FrameMetrics.h"

namespace forms {

// FIXME: read win32::GetSystemMetrics once the layer provides it; these are its
// classic values (border 1, dialog frame 3, caption 19).
FrameMetrics CurrentFrameMetrics() { return FrameMetrics{1 + 3, 19, 1 + 3}; }

}  // namespace forms
