/*
 * Turns the region of a project file into the bytes of one export format and writes them to the
 * output file. RunExport goes from cheap checks to costly work: it compares the two paths, reads
 * the shape, refuses shapes the format cannot hold, builds all bytes in memory and only then opens
 * the output. A failure before that last step therefore leaves an existing output file as it was.
 */
#include "cli/ExportCommand.h"

#include "cli/Failure.h"
#include "cli/Language.h"
#include "cli/ShapeFile.h"
#include "export/Exports.h"
#include "platform/forms/FileIdentity.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Utf8.h"

namespace cli {
namespace {

// The output's file name without its folder and last extension.
std::string Stem(const std::u16string& path) {
  // The folder goes first, so that a dot in a folder name is not taken for the extension:
  // "/tmp/v1.2/star" gives "star". Only the last extension is cut, so "a.b.xbm" gives "a.b", and a
  // leading dot is kept, so ".xbm" stays ".xbm".
  std::string name = forms::ToUtf8(path);
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Takes the complete contents in one string, which may hold zero bytes, as a PNG does; the length
// comes from the string and not from a terminator.
void WriteWhole(const std::u16string& path, const std::string& bytes) {
  const std::int16_t number = forms::FreeFile();
  forms::Open(path, forms::OpenMode::Output, number);
  forms::Print(number, bytes);
  forms::Close(number);
}

}  // namespace

int RunExport(const std::u16string& rgpPath, ExportFormat format, const std::u16string& output,
              bool alpha) {
  // Writing the export over the project file it is made from would lose the project.
  if (forms::SameFile(output, rgpPath)) {
    throw TaskError(Say(
        "書き出し先「" + PathText(output) +
            "」は元のリージョンプロジェクトファイルと同じファイルです。"
            "別の名前を指定してください。",
        "output '" + PathText(output) + "' is the region project file itself: give another name."));
  }
  const ShapeFile shape = ReadShapeFile(rgpPath);
  const rgnexport::ExportShape e{shape.region.Rects(), shape.region.Box(), shape.runs};
  // An empty region has no outline or bounding box worth writing, so all four formats refuse it,
  // not just the pictures.
  if (shape.region.IsEmpty()) {
    throw TaskError(
        Say("リージョンプロジェクトファイル「" + PathText(rgpPath) +
                "」には形の点がないため、書き出せません。",
            "region project file '" + PathText(rgpPath) + "' has no shape pixel to export."));
  }
  // Only the two picture formats have pixel rows that start at 0,0. SVG and JSON carry coordinates
  // as numbers and skip both limits below.
  const bool raster = format == ExportFormat::Png || format == ExportFormat::Xbm;
  if (raster && (e.box.left < 0 || e.box.top < 0)) {
    throw TaskError(Say("リージョンプロジェクトファイル「" + PathText(rgpPath) +
                            "」には負の座標のランがあるため、画像には書き出せません。",
                        "region project file '" + PathText(rgpPath) +
                            "' has runs at negative coordinates, which a picture cannot hold."));
  }
  // As wide and high as PNG's library takes a picture; XBM, text of the same bits, alike.
  constexpr std::int32_t kMostSide = 1'000'000;
  // Tests the right and bottom edges, not the width and height of the box, because the space left
  // of and above the shape counts too. A shape from x = 999,990 to 1,000,010 is 20 pixels wide but
  // is refused.
  if (raster && (e.box.right > kMostSide || e.box.bottom > kMostSide)) {
    throw TaskError(Say("リージョンプロジェクトファイル「" + PathText(rgpPath) +
                            "」の形は画像にするには大きすぎます。幅と高さは 1,000,000 "
                            "ピクセルまでです。",
                        "region project file '" + PathText(rgpPath) +
                            "' is too large for a picture: at most 1,000,000 pixels wide and "
                            "high."));
  }
  std::string bytes;
  switch (format) {
    case ExportFormat::Svg: bytes = rgnexport::SvgText(e); break;
    case ExportFormat::Png: bytes = rgnexport::PngBytes(e, alpha); break;
    // XBM is C source text and needs a name for its data, which is taken from the output's file
    // name; the other formats do not use the name.
    case ExportFormat::Xbm: bytes = rgnexport::XbmText(e, rgnexport::XbmName(Stem(output))); break;
    case ExportFormat::Json: bytes = rgnexport::JsonText(e); break;
  }
  WriteWhole(output, bytes);
  return 0;
}

}  // namespace cli
