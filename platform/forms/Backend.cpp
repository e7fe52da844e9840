/*
 * Keeps one process-wide backend pointer; a later install replaces the earlier one.
 */
#include "platform/forms/Backend.h"

namespace forms {
namespace {
Backend* g_backend = nullptr;
}

Backend* CurrentBackend() { return g_backend; }
void InstallBackend(Backend* backend) { g_backend = backend; }

}  // namespace forms
