#pragma once
// The fault tests that go through the user's own commands use the app tests' fixture.
#include "tests/app/AppFixture.h"

namespace hardening {

using AppFaultTest = apptest::AppFixture;
using apptest::kExampleArt;
using apptest::kExampleRgp;
using rgntest::HandleCounts;
using rgntest::LeakGuard;
using rgntest::Listing;

}  // namespace hardening
