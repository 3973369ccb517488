// The maker's shell: start-up, the main menu, the document programs, quitting, the error
// traps and the logo; and the small routines every part of the maker uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

struct Maker;

struct MenuItem {
  std::string text;    // 20 characters, space-padded
  char hotKey = ' ';   // the first character of text
};

struct DocProgram {
  std::string progName;    // 8 characters, space-padded
  std::string missingMsg;  // 56 characters, space-padded; "&" stands for the file name
  bool found = false;
  bool lookedFor = false;
};

struct Shell {
  // display and flow flags
  bool noGraphics = false;
  bool proceed = true;
  int backColor = 1, textColor = 11, hiColor = 14;
  std::int16_t quitAnswer = 0;
  bool reviewRequested = false;
  std::int16_t reviewDeclined = 0;  // the flag CreateImageFile sets when the review is declined
  int listPurpose = 0;

  // the traps' flags and texts
  bool tempFileOk = true;
  bool deleteOk = true;
  bool logoFound = false;
  std::string modeNumberText;
  std::string diskFullMessage =
      "Disk is full.  Unable to create a temporary file.  Press any key to continue.";

  // the menu (index = screen row 9 to 15)
  std::array<MenuItem, 16> menuItems{};
  int firstRow = 9, lastRow = 15;
  int menuStart = 9, curRow = 9, prevRow = 9;
  std::string lastKey;
  bool keyPending = false;
  bool redrawMenu = false;
  std::string enterSymbol;   // 17, 196, 217
  std::string arrowSymbols;  // 25, 32, 26, 32, 27, 32, 24

  std::array<DocProgram, 3> docPrograms{};

  // the logo
  std::array<std::string, 13> logoTop{};     // records 1 to 7, 33 characters
  std::array<std::string, 13> logoBottom{};  // records 8 to 12, 54 characters
};

// Two short notes, then a tenth of a second.
void AlertTone(Maker& m);
// Wait |seconds| on the clock, past midnight if need be.
void Pause(Maker& m, double seconds);
// A double-line box in the current colours, its interior blanked, the cursor hidden.
void DrawFrame(Maker& m, int top, int left, int bottom, int right);
// Print the prompt and wait for Y (true), N or Esc (false); other keys are echoed briefly.
bool AskYesNo(Maker& m, std::string_view prompt);

// Start document program 0 to 2 through the command interpreter, or say it is missing.
void RunDocument(Maker& m, int index);
// Ask "Quit for sure? (Y/N): " when proceed and answer are both false.
void ConfirmQuit(Maker& m, std::int16_t& answer);
// The animated logo from LOGO.BDL; nothing without the file.
void ShowLogo(Maker& m);

// The two traps that speak: their message, tone and key wait.
void DiskFullTrap(Maker& m);
void ModeFailureTrap(Maker& m);

}  // namespace maker
