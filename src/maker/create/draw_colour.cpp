// The colours of one layer: for the capture the layer's colour on black; for the review the
// colours that make the layer readable (a grey ground for colour 8) and the layer's title.
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "imagefile/colours.h"
#include "maker/maker.h"

namespace maker {
namespace {

constexpr std::int32_t kReviewGrey = 38 * 65536 + 38 * 256 + 38;  // DAC grey behind colour 8
constexpr int kGrey = 8;
constexpr int kFileWordColumn = 61;  // " File " and the name follow from here

int ScreenNumber(std::string_view text) {
  int number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// A layer's colour as its title names it; a name coding no colour gets its number.
std::string LayerColourName(int colour) {
  const std::string_view name = imagefile::ColourName(colour);
  return name.empty() ? fmt::format("Color {}", colour) : TrimRight(name);
}

void SetReviewColours(pc::Machine& pc, int screen, int colour) {
  if (screen == 9) {
    if (colour == kGrey)
      pc.Color(15, 7);
    else
      pc.Color(15, 0);
  } else if (screen == 12) {
    pc.Palette(0, colour == kGrey ? kReviewGrey : 0);
    pc.Color(15);
  }
}

void PrintReviewTitle(Maker& m, int screen) {
  auto& pc = m.pc;
  const Create& c = m.create;
  const std::string& number = m.shell.modeNumberText;
  std::string title = LayerColourName(c.drawColour) + " foreground for SCREEN " + number;
  title += (screen == 9 || screen == 12) ? ", " + c.rowsText + "-row" : c.rowsText;
  pc.Locate(1, 1);
  pc.Print(title);
  pc.Print(std::string(static_cast<std::size_t>(std::max(0, kFileWordColumn - pc.Pos())), ' '));
  pc.Print(" File " + c.currentFileName);
}

}  // namespace

void SetCaptureColour(pc::Machine& pc, int screen, int colour) {
  if (screen == 9)
    pc.Color(colour, 0);
  else if (screen == 12)
    pc.Color(colour);
  // SCREEN 2 and 3 draw in their single foreground colour.
}

void SetDrawColour(Maker& m, bool review) {
  const int screen = ScreenNumber(m.shell.modeNumberText);
  if (!review) {
    SetCaptureColour(m.pc, screen, m.create.drawColour);
    return;
  }
  SetReviewColours(m.pc, screen, m.create.drawColour);
  PrintReviewTitle(m, screen);
}

}  // namespace maker
