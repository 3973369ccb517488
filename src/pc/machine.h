// The emulated PC. The programs call it the way a QuickBASIC program calls its statements:
// pc.Screen(9), pc.Locate(13, 40), pc.Print(text), pc.Inkey(), pc.Timer(), pc.Get(...),
// pc.Put(...), pc.Bsave(...), pc.Shell("GLYFINFO"). It knows nothing of menus or image files.
//
// Every statement the platform would refuse throws BasicError with QuickBASIC's number.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/basic_error.h"
#include "pc/disk/disk.h"
#include "pc/display/display.h"
#include "pc/host.h"
#include "pc/keyboard/key.h"
#include "pc/keyboard/keyscript.h"
#include "pc/keyboard/private/keyboard.h"
#include "pc/sound/private/sound.h"

namespace pc {

// Who wants a SHELL command run: the user (a menu letter, a function key), or the program on
// its own at start-up.
enum class ShellStart { Asked, Automatic };

// What a snapshot records besides the display.
struct SnapshotInfo {
  std::string program;  // "glystart"
  double time = 0;      // TIMER when it was taken
};

// Takes the snapshots a key script asks for (snap:NAME) and the one at the end of a script.
// The PC only decides when; the application layer supplies a writer that makes the files.
using SnapshotWriter =
    std::function<void(std::string_view name, const Display& display, const SnapshotInfo& info)>;

// The program the PC runs, as its command line and snapshots name it.
struct ProgramInfo {
  std::string name;     // "glystart"
  std::string version;  // "1.00"
  std::string title;    // one line for --help and --version
};

struct MachineOptions {
  Adapter adapter = Adapter::All;
  std::filesystem::path directory;   // the DOS current directory; empty = the process's
  std::string program = "glystart";  // named in snapshots
  KeyScript keys;                    // the key script, already parsed (the Machine takes it)
  SnapshotWriter snapshots;          // empty: snap: tokens write nothing
  std::optional<std::filesystem::path> soundLog;  // every tone, one line each
  std::optional<std::string> date;                // "YYYY-MM-DD"; empty = today's
  bool nativePrograms = false;       // SHELL may run a native program the user asks for
  std::optional<Font> graphicsFont;  // text in the graphics modes of its cell size in
                                     // another font (rows owned by the caller)
};

class Machine {
 public:
  Machine(Host& host, MachineOptions options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  // ---- screen modes and colours ----
  void Screen(int mode);              // SCREEN 0, 2, 3, 9, 12
  void Width(int columns, int rows);  // WIDTH 80, rows
  void Color(std::optional<int> fg, std::optional<int> bg = std::nullopt);
  void Palette(int attribute, std::int32_t colour);  // PALETTE attribute, colour
  void Palette();                                    // PALETTE: the mode's defaults

  // ---- text ----
  // LOCATE row, column, cursor; every argument optional (kept). Cursor 0 hides, 1 shows.
  void Locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<int> cursor = std::nullopt);
  void Cls();
  int Csrlin() const;
  int Pos() const;
  void Print(std::string_view text);           // PRINT text; (no line end). CP437 bytes.
  void PrintLine(std::string_view text = {});  // PRINT text (with line end)
  void Tab(int column);                        // PRINT TAB(column);

  // ---- graphics ----
  void Pset(int x, int y, std::optional<int> attribute = std::nullopt);
  int Point(int x, int y) const;  // -1 off the screen
  void Line(int x1, int y1, int x2, int y2, std::optional<int> attribute = std::nullopt);
  // GET (x1, y1)-(x2, y2), array(index): the image in the published layout.
  void Get(int x1, int y1, int x2, int y2, std::span<std::int16_t> array, std::size_t index);
  // PUT (x, y), array(index), verb
  void Put(int x, int y, std::span<const std::int16_t> array, std::size_t index,
           Verb verb = Verb::Xor);

  // ---- keyboard ----
  std::string Inkey();      // INKEY$: "", one character, or character 0 and a scan code
  std::string InputChar();  // INPUT$(1): exactly one character, waiting
  void SleepKey();          // SLEEP: wait until a key is pressed, without taking it
  void Drain();             // read until INKEY$ gives ""
  std::string WaitKey();    // poll INKEY$ until it gives a key (timer events run meanwhile)

  // ---- clock, timer event, random numbers ----
  double Timer();  // TIMER: seconds since midnight, back to 0 at 86400
  // Hand the host a chance to wait up to maxWait seconds (less when something falls due):
  // a program's busy loop on TIMER calls this so that it sleeps instead of spinning.
  void Idle(double maxWait);
  void OnTimer(double seconds, std::function<void()> handler);  // ON TIMER(n) GOSUB
  void TimerOn();
  void TimerOff();
  void Randomize(double seed);
  double Rnd();        // uniform in [0, 1)
  std::string Date();  // DATE$: "mm-dd-yyyy"

  // ---- sound ----
  void Beep();
  void Play(std::string_view music);  // raises 5 for an unknown command

  // ---- DOS files (8.3 names in the current directory, matched without regard to case) ----
  int FreeFile() const;  // the lowest free file number
  void Open(std::string_view name, FileMode mode, int number, int recordLength = 128);
  void Close(int number);
  void CloseAll();
  bool Eof(int number);
  std::string InputItem(int number);                  // INPUT #n, text$: one comma-separated item
  std::string LineInput(int number);                  // LINE INPUT #n
  void PrintFile(int number, std::string_view text);  // PRINT #n, text; (no line end)
  // GET #n, , record$ in binary mode: up to count bytes from the current position (fewer
  // at the end of the file).
  std::string GetBytes(int number, std::size_t count);
  void Kill(std::string_view pattern);  // KILL, with ? and *; 53 when nothing matches
  bool FileExists(std::string_view name) const;
  // A name for a scratch file that nothing in the folder uses (FreeScratchName). A file
  // created under it is the program's own: readable and writable by it whatever the umask,
  // kept on the host as a hidden file named for this process (scratch_files.h), which only
  // this PC sees, under that name.
  std::string ScratchName(std::string_view preferred);
  // The name is an ordinary file name again once its scratch file is gone.
  void ForgetScratch(std::string_view name);
  // The line DIR pattern would list for one file ("QB2V3CGA AGI      5639 12-22-26  10:50a");
  // nothing when no regular file of that name is there or the pattern does not match it.
  std::optional<std::string> DirEntryOf(std::string_view pattern, std::string_view name) const;
  // Files of the folder that changed from outside the program since the last call (the
  // host's TakeOutsideChanges): their names, each once.
  std::vector<std::string> TakeOutsideChanges() { return host_.TakeOutsideChanges(); }

  // ---- memory images ----
  // BSAVE name, offset, length with the data of `bytes`: written to a temporary file in the
  // same folder and renamed over the target only when complete.
  void Bsave(std::string_view name, std::span<const std::uint8_t> bytes, std::uint16_t segment,
             std::uint16_t offset);
  // The same for an integer array: byteLength bytes of its words, low byte first.
  void Bsave(std::string_view name, std::span<const std::int16_t> words, std::size_t byteLength,
             std::uint16_t segment, std::uint16_t offset);
  // BLOAD name into the caller's buffer (from its first byte). Raises 53 (missing), 54 (not a
  // memory image); never writes past the buffer.
  base::BloadResult Bload(std::string_view name, std::span<std::uint8_t> into);
  base::BloadResult Bload(std::string_view name, std::span<std::int16_t> into);

  // ---- the command interpreter ----
  // SHELL commandLine; a program's own start-up passes ShellStart::Automatic, which never
  // runs a native program.
  void Shell(std::string_view commandLine, ShellStart start = ShellStart::Asked);

  // ---- for hosts, tests and the command line ----
  const Display& display() const { return display_; }
  Host& host() { return host_; }
  const std::filesystem::path& directory() const { return disk_.directory; }
  Disk& disk() { return disk_; }
  void Present();                        // hand the screen to the host if it changed
  void Snapshot(std::string_view name);  // handed to the snapshot writer, when there is one
  const MachineOptions& options() const { return options_; }

 private:
  // Each group below is one module's state, declared in that module's header.
  Host& host_;
  MachineOptions options_;
  Display display_;
  Keyboard keyboard_;
  TimerEvent timerEvent_;
  Random random_;
  Disk disk_;
  Sound sound_;

  // The clock, the speaker and the screen last handed to the host (machine.cpp,
  // machine_input.cpp).
  Clock clock_;
  Speaker speaker_;
  std::uint64_t presentedVersion_ = ~std::uint64_t{0};
  std::uint64_t shownNowVersion_ = ~std::uint64_t{0};  // last handed to PresentNow

  // Why the program looks at the keyboard: INKEY$ (it may be spinning on the clock as well)
  // or one of the PC's own waits for a key, which do nothing else until it comes.
  enum class Look { Inkey, KeyWait };

  double Now();                    // the host's clock, counting on across midnight
  bool LookAtKeyboard(Look look);  // one keyboard poll: true when a key waits
  void FeedScript();               // the program found the keyboard empty
  void RunDueTimerEvent();
  double SpinWait(Look look);  // how long a spinning poll may sleep
  void BeginDiskWork();        // show a changed screen at once; the disk's delay seam
  void BeginNewDiskWork();     // the same, after taking an end the user asked
  void QueueTone(double hz, double sounding, double length);
  void PumpSpeaker();                     // hand the host every tone now due
  void WaitForSpeaker();                  // foreground music: wait until it has played
  std::optional<std::time_t> FileTime();  // the time a written file is stamped with
  // Under --date: that day, moved on by the midnights passed by `now` (the monotonic clock).
  std::optional<std::tm> EmulatedDay(double now) const;
};

}  // namespace pc
