#pragma once
// What the command-line tool needs of the platform, handed in by main(): the tool
// itself stays free of the toolkit it runs on.
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Picture.h"

namespace cli {

struct Platform {
  // Makes pictures decodable without a display while the result lives.
  std::function<std::shared_ptr<void>()> startPictures;
  // Loads a picture keeping its alpha channel (forms::LoadPicture drops it).
  std::function<forms::Picture(const std::u16string&)> loadWithAlpha;
  // Starts the window toolkit while the result lives (needs a display).
  std::function<std::shared_ptr<void>(int& argc, char** argv)> startWindows;
};

}  // namespace cli
