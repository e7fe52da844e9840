/*
 * Registers two device contexts and checks that each handle answers with its own resolution until
 * it is unregistered, after which the lookup gives 0.
 */
#include <gtest/gtest.h>

#include "platform/win32/DeviceContext.h"

namespace {

TEST(DeviceContext, RegisteredHandlesKeepTheirResolutionUntilUnregistered) {
  const win32::HDC a = win32::RegisterDeviceContext(96, 0x10000);
  const win32::HDC b = win32::RegisterDeviceContext(120);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(win32::DeviceContextDpiY(a), 96);
  EXPECT_EQ(win32::DeviceContextDpiY(b), 120);
  EXPECT_EQ(win32::DeviceContextWindow(a), 0x10000);
  win32::UnregisterDeviceContext(a);
  EXPECT_EQ(win32::DeviceContextDpiY(a), 0);
  EXPECT_EQ(win32::DeviceContextDpiY(0), 0);
  win32::UnregisterDeviceContext(a);  // twice: ignored
  // Unregistering the first handle twice must leave the second one's entry alone.
  EXPECT_EQ(win32::DeviceContextDpiY(b), 120);
  win32::UnregisterDeviceContext(b);
}

}  // namespace
