#pragma once
// The frame sizes around a form's client area, from the layer's system metrics.
namespace forms {

struct FrameMetrics {
  int horizontal;  // border + dialog frame, on each side
  int caption;     // caption bar height
  int vertical;    // border + dialog frame, above (below the caption) and below
};

FrameMetrics CurrentFrameMetrics();

}  // namespace forms
