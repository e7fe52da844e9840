// The program: with a subcommand the command-line tool, without one the Qt toolkit and
// the main window.
#include <memory>

#include "app/MainForm.h"
#include "cli/Main.h"
#include "platform/qt/HeadlessPictures.h"
#include "platform/qt/Toolkit.h"

namespace {

// The platform pieces the tool asks for, made only when a subcommand needs them.
cli::Platform ToolPlatform() {
  cli::Platform p;
  p.startPictures = [] { return std::shared_ptr<void>(std::make_shared<qtk::HeadlessPictures>()); };
  p.loadWithAlpha = [](const std::u16string& path) { return qtk::LoadPictureWithAlpha(path); };
  p.startWindows = [](int& argc, char** argv) {
    return std::shared_ptr<void>(std::make_shared<qtk::Toolkit>(argc, argv));
  };
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return cli::Main(argc, argv, ToolPlatform());
  qtk::Toolkit toolkit(argc, argv);
  app::MainForm form;
  return toolkit.Run(form);
}
