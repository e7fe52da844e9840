/*
 * Converts between the UTF-16 text of fields and messages and the UTF-8 of paths, and moves whole
 * files as raw bytes so that CR LF endings compare exactly.
 */
#include "tests/app/AppTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <QApplication>
#include <QString>

#include "platform/qt/Toolkit.h"

namespace apptest {

std::u16string U16(const std::filesystem::path& path) {
  return QString::fromStdString(path.string()).toStdU16String();
}

std::string Utf8(const std::u16string& text) {
  return QString::fromStdU16String(text).toStdString();
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace apptest
