#pragma once
// Widget tests share one toolkit (one QApplication) for the whole test program.
#include <QWidget>
#include <functional>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace rgntest {

// The native widget of a control, or nullptr.
QWidget* WidgetOf(const forms::Control& control);
// The native top-level window of a form (loads it).
QWidget* WindowOf(forms::Form& form);
// Runs pending events until `done` or about a second has passed.
template <typename Pred>
bool WaitFor(Pred done);
bool WaitForImpl(const std::function<bool()>& done);
template <typename Pred>
bool WaitFor(Pred done) {
  return WaitForImpl(done);
}

}  // namespace rgntest
