// glyforge: the image files of the maker made, checked, previewed and used from the command
// line. Every command runs on the maker's own code (the capture, the name scheme, the file
// layout), so its files are the maker's byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/options.h"
#include "imagefile/file_check.h"
#include "imagefile/file_layout.h"
#include "imagefile/file_name.h"
#include "imagefile/mode_table.h"

namespace forge {

// Exit statuses: done; some file was wrong or could not be written; a bad command line or
// a choice the maker refuses.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kRefused = 2;

// A command line or a choice the maker would not accept: exit status 2.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file that cannot be read or written, or holds what it should not: exit status 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard output could not be written: exit status 1, said once.
class OutputFailure : public Failure {
 public:
  using Failure::Failure;
};

// Where a command writes: its result, and the messages about it.
struct Streams {
  std::ostream& out;
  std::ostream& err;
  bool verbose = false;
  bool outIsTerminal = false;  // a picture is not sent there: it would garble the terminal
};

// Text from outside (a name, a path) as a message shows it: control characters and DEL as
// \xNN, so that a name cannot move the cursor or change the terminal it is shown on.
std::string Escaped(std::string_view text);

// ---- the maker's choices in words (choices.cpp) ----

// A mode by its code letter (2 3 9 P C S, any case) or its screen number, optionally with
// its text rows: "9", "9,43", "12", "12,60".
const imagefile::ModeEntry& ParseMode(std::string_view word);
// Range numbers 1 to 7 and spans of them, separated by commas ("1,3-5"), or "all".
imagefile::RangeSet ParseRanges(std::string_view words);
// Colour numbers 1 to 15 or their names ("bright green", "Bright-Green", "10"), by commas.
imagefile::ColourSet ParseColours(std::string_view words);
// Refuses, in the maker's words and with its limits, a choice the maker would not accept:
// no range, no colour or too many for a colour mode, colours for a mode without them.
void CheckChoice(const imagefile::NameContents& choice);
// What a file name asks for; refused unless it is exactly a name the maker writes.
imagefile::NameContents ChoiceOfName(std::string_view name);
// "SCREEN 9, 25 rows": a mode as the messages name it.
std::string ModeWords(const imagefile::ModeEntry& mode);

// ---- a file read and checked against its name (image_file.cpp) ----

struct LoadedFile {
  std::string path;                               // as the user gave it
  std::optional<imagefile::NameContents> choice;  // nullopt: not an image file's name
  std::optional<imagefile::FileLayout> layout;
  std::vector<std::int16_t> body;                   // the words of the file's images
  std::uintmax_t size = 0;                          // bytes on disk
  std::string fault;                                // what is wrong; empty when it is sound
  std::optional<imagefile::PixelFault> wrongPixel;  // the first pixel the maker never writes
};
LoadedFile LoadImageFile(const std::filesystem::path& path);
// The same for a file's bytes already read (the web page's), under its name.
LoadedFile LoadImageBytes(const std::string& name, std::string_view bytes);
// The file, refused with its fault (exit status 1) unless it is sound.
LoadedFile SoundImageFile(const std::filesystem::path& path);
// The whole file of a body, as the maker writes it: the memory-image header and the words.
std::string ImageFileBytes(std::span<const std::int16_t> body);
// The text rows of the mode's grid: 25, 43, 30 or 60.
int TextRows(const imagefile::ModeEntry& mode);
// The colour of each layer, ascending; colour 0 for a name that chooses none.
std::vector<int> LayerColoursOf(const imagefile::NameContents& choice);

// The characters of a file as runs: "0-32, 176-223".
std::string RunsText(const imagefile::RangeSet& ranges);

// ---- where a result goes (output.cpp) ----

// Writes a result given with -o: "-" is standard output; something that exists and is not a
// regular file (a device, a FIFO, a socket) is written directly, never replaced; a regular
// file (or the one a link names) is replaced whole by way of a temporary file in its folder.
// Throws Failure naming the target and why.
void WriteResult(const std::filesystem::path& target, std::string_view contents, Streams io);
// Replaces the file `target` whole by way of a temporary file beside it; a link at `target`
// stays, and the file its links end at is replaced (or made, when it is missing). Throws
// Failure naming `target` and why, in the words every command uses ("No space left on
// device", "the file system is read-only").
void ReplaceFile(const std::filesystem::path& target, std::string_view contents);
// The file a write to `target` goes to: `target`, or where its chain of links ends.
std::filesystem::path LinkedFile(const std::filesystem::path& target);
// Refuses -o `target` when it is the file `source` the result is made from (by another name,
// a link or a hard link too): writing it would replace the input with its own picture or
// program.
void RefuseOverSource(const std::filesystem::path& target, const std::filesystem::path& source);
// A whole result onto standard output; OutputFailure when it cannot be written.
void PrintResult(std::string_view contents, Streams io);

// ---- the commands ----

struct MakeRequest {
  std::vector<std::string> names;  // NAME.AGI, each optionally with a folder
  std::optional<std::string> mode, ranges, colours;
  std::filesystem::path directory;            // -C: empty for the current folder
  std::optional<std::filesystem::path> font;  // --font: another font's images
  bool strict = false;                        // --strict: a glyph the font lacks is an error
};
int RunMake(const MakeRequest& request, Streams io);

struct InfoRequest {
  std::vector<std::filesystem::path> files;
  bool json = false;
};
int RunInfo(const InfoRequest& request, Streams io);

// Where a sheet puts everything: images 16 to a row, a block per colour layer under a label
// line, the file's name on top. Screen pixels become pixelWidth x pixelHeight output pixels,
// the shape they have on a 4:3 screen.
struct SheetLayout {
  int pixelWidth = 1;
  int pixelHeight = 1;
  int textScale = 1;  // the labels' 8 x 16 glyphs are drawn this many times larger
  int margin = 0;
  int cellStepX = 0;  // from one image to the next, in output pixels
  int cellStepY = 0;
  int layerHeight = 0;  // a layer's label line and rows of images
  int labelHeight = 0;
  int top = 0;  // where the first layer's label starts
  int width = 0;
  int height = 0;
  // The output pixel of the top-left corner of slot `slot`'s image in layer `layer`.
  int ImageX(int slot) const;
  int ImageY(int layer, int slot) const;
  int LabelY(int layer) const { return top + layer * layerHeight; }
};
inline constexpr int kSheetImagesPerRow = 16;
SheetLayout LayoutSheet(const imagefile::ModeEntry& mode, const imagefile::FileLayout& layout,
                        int scale);

struct SheetRequest {
  std::filesystem::path file;
  std::filesystem::path output;
  int scale = 2;
};
int RunSheet(const SheetRequest& request, Streams io);

struct BasicRequest {
  std::filesystem::path file;
  std::optional<std::filesystem::path> output;  // -o: into a file instead of standard output
  bool data = false;                            // --data: the images in DATA lines, no BLOAD
  std::optional<std::string> only;              // --only: these characters' images alone
};
int RunBasic(const BasicRequest& request, Streams io);
// The images a program carries in DATA lines: the characters, in slot order, and the words
// of their slots, layer by layer.
struct BasicImages {
  std::vector<std::uint8_t> values;
  std::vector<std::int16_t> words;
  bool only = false;                // some of the file's characters, renumbered
  std::vector<std::uint8_t> given;  // with only: the characters as given, in their order
};
// The images of a file's body; with `only` (UTF-8 text), those of its characters alone.
// Refused when `only` names a character the file does not hold.
BasicImages ImagesOf(const imagefile::NameContents& choice, std::span<const std::int16_t> body,
                     const std::optional<std::string>& only);
// The program for a file of this name (the name as the BLOAD spells it); with `images`, the
// program that carries them and loads no file.
std::string BasicProgram(const std::string& name, const imagefile::NameContents& choice,
                         const BasicImages* images = nullptr);
// What to tell the user of that program, beside it (glyforge puts each on standard error):
// QB64 has no SCREEN 3; a --data program past what QuickBASIC 4.5 holds in one module runs
// in QB64 alone, and --only with fewer characters makes one that fits. None for most.
std::vector<std::string> BasicNotes(const std::string& name, const imagefile::NameContents& choice,
                                    const BasicImages* images = nullptr);

struct ImportRequest {
  std::filesystem::path sheet;
  std::optional<std::filesystem::path> output;  // -o: another name or folder for the file
  bool nearest = false;                         // --nearest: any colour as the nearer kind
};
int RunImport(const ImportRequest& request, Streams io);

// The whole command line: the command, its options, the exit status.
int RunCommandLine(int argc, char** argv, Streams io);
// Every option the command line reads, long names and letters: the tests hold the help and
// the manual page to it.
std::span<const base::OptionEntry> CommandLineOptions();

}  // namespace forge
