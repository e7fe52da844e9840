#pragma once
// Shared pieces of the main window's widget tests: the toolkit on Qt's offscreen
// platform, a temporary folder, file helpers.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/GuiToolkit.h"
#include "tests/support/TempDir.h"

namespace apptest {

// Checks that the test program's main() made the Qt toolkit (for SetUpTestSuite).
using rgntest::EnsureToolkit;

using TempDir = rgntest::TempDir;

std::u16string U16(const std::filesystem::path& path);
std::string Utf8(const std::u16string& text);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace apptest
