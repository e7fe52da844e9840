#include "tests/app/AppTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <QString>

#include "platform/qt/Toolkit.h"

namespace apptest {

namespace {

// The toolkit lives from before the first test to after the last one, and is gone
// before the process's own exit handlers run (Qt's globals do not outlive them).
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Make(); }
  void TearDown() override { toolkit_.reset(); }
  void Make() {
    if (!toolkit_) toolkit_ = std::make_unique<qtk::Toolkit>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char arg0_[10] = "app_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<qtk::Toolkit> toolkit_;
};

ToolkitEnvironment* const g_environment = static_cast<ToolkitEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment));

}  // namespace

void EnsureToolkit() { g_environment->Make(); }

std::u16string U16(const std::filesystem::path& path) {
  return QString::fromStdString(path.string()).toStdU16String();
}

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace apptest
