#pragma once
// The hardening tests name the shared fault seam helpers (tests/support/FaultSeam.h)
// as their own.
#include "tests/support/FaultSeam.h"

namespace hardening {

using rgntest::Call;
using rgntest::ChoppyIo;
using rgntest::Fault;
using rgntest::FaultPlan;
using rgntest::SeamGuard;

}  // namespace hardening
