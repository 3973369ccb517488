// The maker's shell: start-up, the main menu, the document programs, quitting, the error
// traps and the logo; and the small routines every part of the maker uses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/basic_error.h"
#include "maker/manage/manage.h"
#include "pc/machine.h"

namespace maker {

struct Maker;

struct MenuItem {
  std::string text;   // 20 characters, space-padded
  char hotKey = ' ';  // the first character of text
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
  ListPurpose listPurpose = ListPurpose::Refresh;

  // the traps' flags and texts
  bool tempFileOk = true;
  bool deleteOk = true;
  bool logoFound = false;
  std::string modeNumberText;
  std::string diskFullMessage =
      "Disk is full.  Unable to create a temporary file.  Press any key to continue.";
  // A folder or file system that refuses every write (Permission denied, error 70, as DOS
  // reports a write-protected disk) is not full: the listing's notice says so instead.
  std::string writeProtectedMessage =
      "Disk or folder is write-protected.  Temporary file not created.  Press any key.";

  // the menu (index = screen row 9 to 15)
  std::array<MenuItem, 16> menuItems{};
  int firstRow = 9, lastRow = 15;
  int menuColumn = 29;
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

// ---- small routines shared by the whole maker ----

// Two short notes, then a tenth of a second.
void AlertTone(Maker& m);
// Wait |seconds| on the clock, past midnight if need be.
void Pause(Maker& m, double seconds);
// A double-line box in the current colours, its interior blanked, the cursor hidden.
void DrawFrame(Maker& m, int top, int left, int bottom, int right);
// Print the prompt and wait for Y (true), N or Esc (false); other keys are echoed briefly.
bool AskYesNo(Maker& m, std::string_view prompt);
// The text with its trailing blanks removed (RTRIM$).
std::string TrimRight(std::string_view text);
// The text cut or blank-padded to `length` characters (a fixed-length string field).
std::string Fixed(std::string_view text, std::size_t length);
// The items of a DATA line: split at commas, blanks around each item dropped.
std::vector<std::string> DataItems(std::string_view line);

// ---- error traps ----
// A guarded step: a BasicError raised by `step` runs `trap`, and execution goes on with
// whatever follows the call, as ON ERROR ... RESUME NEXT does for one statement. A trap that
// takes the error is given it (ERR). Any other exception (the end of a key script, a closed
// window) passes through.
template <class Step, class Trap>
void Guarded(Step&& step, Trap&& trap) {
  try {
    step();
  } catch (const base::BasicError& error) {
    if constexpr (std::is_invocable_v<Trap, const base::BasicError&>)
      trap(error);
    else
      trap();
  }
}

// The two traps that speak: their message, tone and key wait.
void DiskFullTrap(Maker& m, int error);  // clears tempFileOk; the notice fits `error`
void ModeFailureTrap(Maker& m);          // clears proceed; shows modeNumberText

// ---- start-up, menu, documents, quitting ----

// Start-up up to the first menu: tables, display probe, logo, documents, silent listing.
void StartUp(Maker& m);
// The display probe: SCREEN 2 under its trap, then the look it decides.
void ProbeDisplay(Maker& m);
// The menu items and the document programs from their data lines.
void ReadMenuItems(Shell& s);
void ReadDocumentPrograms(Shell& s);
// The menu screen drawn in full; the bar goes to menuStart.
void DrawMenuScreen(Maker& m);
// One cycle of the menu loop; false once the user has confirmed quitting.
bool MenuCycle(Maker& m);
// The create command from the menu.
void CreateCommand(Maker& m);

// Start document program 0 to 2 through the command interpreter, or say it is missing.
// At start-up (`start` Automatic) a native program of that name is not run.
void RunDocument(Maker& m, int index, pc::ShellStart start = pc::ShellStart::Asked);
// Ask "Quit for sure? (Y/N): " when proceed and answer are both false.
void ConfirmQuit(Maker& m, std::int16_t& answer);
// "Thank you!", a pause, and a cleared white-on-black screen.
void Farewell(Maker& m);

// ---- the logo ----

// Where one of the 76 logo pieces comes from and where it is shown.
struct LogoPiece {
  bool upper = true;  // pieces 0 to 20 come from the upper block
  int line = 1;       // the record: 1 to 7 (upper), 8 to 12 (lower)
  int start = 1;      // 1-based position in the record
  int length = 13;
  int row = 6;  // screen position of its first character
  int column = 22;
};
inline constexpr int kLogoPieces = 76;
LogoPiece LogoPieceAt(int k);
// The order in which one pass draws the pieces: random picks until 66 are shown, then the
// rest from the highest down. `random` yields uniform numbers in [0, 1).
std::vector<int> LogoPassOrder(const std::function<double()>& random);
// The records of LOGO.BDL from its bytes: a short file leaves blanks.
void ReadLogoRecords(Shell& s, std::string_view bytes);
// The animated logo from LOGO.BDL; nothing without the file.
void ShowLogo(Maker& m);

}  // namespace maker
