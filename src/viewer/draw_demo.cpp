// Drawing one demonstration screen from character images, on a logical 8 x 8 grid scaled to
// the mode's character cell.
#include <cmath>

#include "viewer/viewer.h"

namespace viewer {
namespace {

using pc::Verb;

constexpr std::uint8_t kDoubleVertical = 186;  // the table title's and frame's side bar
constexpr std::uint8_t kDivision = 247;        // the almost-equal sign of the divider line
constexpr int kDividerLength = 26;
constexpr int kHercules = 3;
constexpr int kCga = 2;

double X(const Demo& d, double n) { return n * d.xScale; }
double Y(const Demo& d, double n) { return n * d.yScale; }
int Pixel(double deviceCoordinate) { return static_cast<int>(std::lrint(deviceCoordinate)); }

void Line(Viewer& v, double x1, double y1, double x2, double y2) {
  v.pc.Line(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2));
}

bool HasColourLine(int modeValue) {
  return modeValue == 9 || modeValue == 12 || modeValue == 90 || modeValue == 120;
}

void DrawTitle(Viewer& v) {
  Demo& d = v.demo;
  Restore(v, Entry::DemoTexts);
  const std::string a = ReadText(v), b = ReadText(v), c = ReadText(v);
  d.workText = a + d.imageFile + b + v.menu.modeNumberText + c;
  d.textX = 0;
  d.penY = 0;
  PutImageText(v, Verb::Pset);
}

void DrawSecondLine(Viewer& v) {
  Demo& d = v.demo;
  const int mode = v.menu.currentMode;
  d.textX = 40;
  d.penY = Y(d, 8);
  if (mode == kCga || HasColourLine(mode)) {
    d.workText = d.modeNote;
    PutImageText(v, Verb::Pset);
  }
  if (HasColourLine(mode)) {
    d.textX = 480;
    d.workText = "Character color " + d.colourLabel;
    PutImageText(v, Verb::Pset);
  }
}

// The units digit of every column from 8 to 80 over a line down the screen; from column 54
// on only a tick through row 3, and on the tall grids a second piece below the explanation.
void DrawColumnRuler(Viewer& v) {
  Demo& d = v.demo;
  d.textX = 0;
  d.penY = Y(d, 16);
  d.workText = ReadText(v);
  PutImageText(v, Verb::Pset);
  int depth = d.rowCount;
  for (int c = 8; c <= 80; ++c) {
    d.penX = X(d, 8 * c - 8);
    PutImageCode(v, static_cast<std::uint8_t>('0' + c % 10), Verb::Pset);
    if (c == 54) depth = 3;
    Line(v, d.penX, d.penY, d.penX, Y(d, 8 * depth) - 1);
    if (d.rowCount > 25 && c > 53)
      Line(v, d.penX, Y(d, 8 * d.shortRuleLastRow + 8), d.penX, Y(d, 8 * d.rowCount));
  }
}

// "Row r" at column 1 of every row from 4, and a rule under every row from 3: short beside
// the table, full width elsewhere.
void DrawRowRules(Viewer& v) {
  Demo& d = v.demo;
  for (int r = 3; r <= d.lastLabelRow; ++r) {
    if (r > 3) {
      d.penY = Y(d, 8 * r - 8);
      d.workText = "Row " + std::to_string(r);
      PutImageText(v, Verb::Pset);
    }
    d.penY = Y(d, 8 * r) - 1;
    const double right = (r >= 4 && r <= d.shortRuleLastRow) ? X(d, 416) - 1 : X(d, 640) - 1;
    Line(v, 0, d.penY, right, d.penY);
  }
}

void PrintRow25Sentence(Viewer& v) {
  Demo& d = v.demo;
  d.workText = ReadText(v);
  if (v.menu.currentMode != kHercules) return;
  v.pc.Locate(25, 1);
  v.pc.Print(d.workText);
}

void DrawOffGridTexts(Viewer& v) {
  Demo& d = v.demo;
  d.workText = ReadText(v);
  d.textX = 69;
  d.penY = Y(d, 112);
  PutImageText(v, Verb::Pset);

  d.workText = ReadText(v);
  const int r = v.menu.tallText ? 18 : 15;
  d.textX = 88;
  d.penY = Y(d, 8 * r + 4);
  PutImageText(v, Verb::Pset);
}

// Reverse-video characters on a zigzag: up 2 logical pixels a character for six characters,
// then down for six.
void DrawWave(Viewer& v) {
  Demo& d = v.demo;
  d.workText = ReadText(v);
  bool rising = true;
  const int base = v.menu.tallText ? 188 : 140;
  for (d.charIndex = 1; d.charIndex <= static_cast<int>(d.workText.size()); ++d.charIndex) {
    const int k = d.charIndex - 1;
    const int s = 2 * (k % 6);
    d.penX = (10 * k + 60) - (k % 6) * d.xScale;
    if (rising) {
      d.penY = Y(d, base - s + 10);
      if (s == 10) rising = false;
    } else {
      d.penY = Y(d, s + base);
      if (s == 10) rising = true;
    }
    PutImageChar(v, Verb::Preset);
  }
}

void PrintRow24Sentence(Viewer& v) {
  Demo& d = v.demo;
  d.workText = ReadText(v);
  if (v.menu.currentMode == kHercules) return;
  d.workText += v.menu.tallText ? "!" : ".";
  v.pc.Locate(24, 13);
  v.pc.Print(d.workText);
}

// All 256 images in 8 rows of 32 (columns 14-45, rows 5-12), framed in reverse video.
void DrawCharacterTable(Viewer& v) {
  Demo& d = v.demo;
  for (int c = 0; c <= 255; ++c) {
    const int row = c / 32, column = c % 32;  // 8 rows of 32 characters
    d.penX = X(d, 8 * column + 104);
    d.penY = Y(d, 8 * row + 32);
    PutImageCode(v, static_cast<std::uint8_t>(c), Verb::Pset);
  }

  const std::string bar(1, static_cast<char>(kDoubleVertical));
  const std::size_t blanks = d.imageFile.size() < 13 ? 13 - d.imageFile.size() : 0;
  d.workText = bar + ReadText(v) + d.imageFile + ":" + std::string(blanks, ' ') + bar;
  d.textX = 72;
  d.penY = Y(d, 24);
  PutImageText(v, Verb::Preset);

  for (int piece = 0; piece < 3; ++piece) {
    const int col = ReadNumber(v), row = ReadNumber(v), left = ReadNumber(v);
    const int count = ReadNumber(v), fill = ReadNumber(v), right = ReadNumber(v);
    d.textX = 8 * col;
    d.penY = Y(d, 8 * row);
    d.workText.clear();
    if (left != 0) d.workText += static_cast<char>(left);
    d.workText += std::string(static_cast<std::size_t>(count), static_cast<char>(fill));
    if (right != 0) d.workText += static_cast<char>(right);
    PutImageText(v, Verb::Preset);
  }

  const int firstCol = ReadNumber(v), lastCol = ReadNumber(v);
  const int firstRow = ReadNumber(v), lastRow = ReadNumber(v);
  const int step = lastCol - firstCol;
  for (int col = firstCol; col <= lastCol; col += step) {
    for (int row = firstRow; row <= lastRow; ++row) {
      d.penX = X(d, 8 * col);
      d.penY = Y(d, 8 * row);
      PutImageCode(v, kDoubleVertical, Verb::Preset);
    }
    if (step <= 0) break;
  }
}

// The column of explanation right of the table: spaced lineGap pixels wider than the grid
// down to the divider, exactly on the grid below it.
void DrawExplanation(Viewer& v) {
  Demo& d = v.demo;
  Restore(v, Entry::ExplanationTexts);
  d.textX = 424;
  d.penY = Y(d, 24) + 1;
  for (int line = 3; line <= 20; ++line) {
    if (line == 3) {
      const std::string a = ReadText(v), b = ReadText(v);
      d.workText = a;
      d.workText += d.imageFile;
      d.workText += b;
    } else if (line == 17) {
      d.lineGap = 0;
      d.workText = std::string(kDividerLength, static_cast<char>(kDivision));
    } else {
      d.workText = ReadText(v);
    }
    PutImageText(v, Verb::Pset);
    d.penY = Y(d, 8) + d.lineGap + d.penY;
  }
}

}  // namespace

void DrawDemoScreen(Viewer& v) {
  DrawTitle(v);
  DrawSecondLine(v);
  DrawColumnRuler(v);
  DrawRowRules(v);
  PrintRow25Sentence(v);
  DrawOffGridTexts(v);
  DrawWave(v);
  PrintRow24Sentence(v);
  DrawCharacterTable(v);
  DrawExplanation(v);
}

void DrawDemo(Viewer& v) {
  Menu& m = v.menu;
  DrawDemoScreen(v);
  if (m.demoComplete) {
    RunColourStep(v);
  } else {
    m.demoComplete = true;
  }
  if (m.demoComplete) ExitWait(v);
}

}  // namespace viewer
