// The command line of glyforge: a command and its options, --help per command, --version,
// and the exit status: 0 done, 1 some file was wrong or could not be written, 2 a bad command
// line or a choice the maker refuses. Errors go to standard error, naming file and reason.
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "base/options.h"
#include "forge/forge.h"

namespace forge {
namespace {

// Written to standard output with a line end when --version is given and --help is not; no command
// word is needed.
constexpr std::string_view kVersion =
    "glyforge 1.00 - the command line of Program GLYFORGE, ver 1.00";

// Serves two cases in RunCommand: --help without a command sends it to standard output with kDone,
// and a line with no command at all sends it to standard error with kRefused. The list of commands
// is repeated by hand in kCommands and in two messages of Parse, so a new command has to be added
// to each.
constexpr std::string_view kUsage =
    "usage: glyforge COMMAND [OPTIONS] ...\n"
    "\n"
    "Makes, checks, previews and uses the image files of Program GLYFORGE.\n"
    "\n"
    "commands:\n"
    "  make NAME.AGI...              make the files these names describe\n"
    "  make --mode M --ranges R [--colours C]\n"
    "                                make the file of a choice and print its name\n"
    "  info FILE.AGI... [--json]     what each file holds, and whether it is sound\n"
    "  sheet FILE.AGI -o FILE.png    a picture of every image in the file\n"
    "  basic FILE.AGI [--data]       a QuickBASIC program that loads and uses the file\n"
    "  import SHEET.png [-o NAME.AGI]\n"
    "                                the image file a sheet shows, edits and all\n"
    "\n"
    "  glyforge COMMAND --help       the options of one command\n"
    "  glyforge --version            the version\n"
    "\n"
    "exit status: 0 done, 1 a file was wrong or could not be written, 2 bad command line\n";

// The spelling --colors is accepted as well, though this text names only --colours. The options
// described here must agree with the make row of kCommands, which is what Accept goes by.
constexpr std::string_view kMakeHelp =
    "usage: glyforge make [-C DIR] [--font FILE [--strict]] [--verbose] NAME.AGI...\n"
    "       glyforge make [-C DIR] [--font FILE [--strict]] [--verbose] --mode M --ranges R\n"
    "                     [--colours C]\n"
    "\n"
    "Makes image files exactly as the maker writes them. A name records everything: QB, the\n"
    "mode code, two range digits, three colour digits (CGA or HRC in modes 2 and 3), .AGI.\n"
    "\n"
    "  --mode M       2, 3, 9, P, C or S; or a screen number with its text rows: 2, 3, 9 (25\n"
    "                 rows), 9,43, 12 (30 rows), 12,60\n"
    "  --ranges R     range numbers 1-7 by commas, spans such as 2-5, or all: 1 (0-31),\n"
    "                 2 (33-127), 3 (128-167), 4 (168-175), 5 (176-223), 6 (224-235),\n"
    "                 7 (236-255); the space (32) is in every file\n"
    "  --colours C    modes 9, P, C, S: colour numbers 1-15 or names by commas, such as\n"
    "                 10,15 or \"bright green,yellow\"; as many as fit in one file\n"
    "  -C DIR         write into DIR instead of the current folder\n"
    "  --font FILE    draw the images with another font of the mode's cell size: BDF, PCF,\n"
    "                 a TrueType font with bitmap strikes, or a console font (PSF 1 or 2,\n"
    "                 also gzipped), in Unicode or code page 437. Mode 3 takes 8 x 14 fonts\n"
    "                 widened to 9 columns as the MDA and Hercules cards do. Characters the\n"
    "                 font lacks are drawn blank, glyphs reaching past the cell drawn cut,\n"
    "                 and both named on standard error\n"
    "  --strict       with --font: a chosen character the font lacks, or whose glyph reaches\n"
    "                 past the cell, is an error\n"
    "  --verbose      tell what was written, on standard error\n";

constexpr std::string_view kInfoHelp =
    "usage: glyforge info [--json] [--verbose] FILE.AGI...\n"
    "\n"
    "Shows what each file's name records (mode and text rows, characters as runs, colours,\n"
    "character box, words per image, slots, size) and checks the file against its name: the\n"
    "memory-image header, its length, the image header of every slot, and every pixel: each\n"
    "set pixel of a layer has the layer's colour, and every padding bit is zero. A wrong\n"
    "pixel is named by layer, slot, character and position (in --json as \"wrong\").\n"
    "\n"
    "  --json         one JSON array with an object per file\n"
    "\n"
    "exit status: 0 every file is sound, 1 some file is wrong (each is named on standard\n"
    "error with what is wrong), 2 bad command line\n";

// The limits given for --scale are the ones Scale enforces: 1 to 8, and 2 when the option is
// absent. A change to either has to be made in both places.
constexpr std::string_view kSheetHelp =
    "usage: glyforge sheet FILE.AGI -o FILE.png [--scale N] [--verbose]\n"
    "\n"
    "Draws every image of the file, 16 to a row, one block per colour layer, in the mode's\n"
    "own palette and pixel shape, labelled with the file's name and each layer's colour.\n"
    "\n"
    "  -o FILE.png    where the picture goes; - for standard output (not a terminal). A\n"
    "                 device or a FIFO is written directly; a file is replaced only once\n"
    "                 the picture is whole\n"
    "  --scale N      screen pixels become N pixels wide (1 to 8, default 2) and as many\n"
    "                 whole pixels tall as the mode's pixel shape on a 4:3 screen comes\n"
    "                 nearest to (at least one): at scale 1 the modes of 350 and 480 rows\n"
    "                 come out with square pixels, flatter than 4:3; larger scales come\n"
    "                 closer (--verbose tells the shape)\n"
    "\n"
    "The PNG carries a text chunk (keyword \"glyforge sheet\") with the file's mode, ranges,\n"
    "colours and the scale, for glyforge import.\n";

constexpr std::string_view kBasicHelp =
    "usage: glyforge basic FILE.AGI [-o FILE.BAS] [--data [--only CHARS]]\n"
    "\n"
    "Prints a complete QuickBASIC / QB64 program for the file: the array it needs, the BLOAD\n"
    "that fills it, the slot of each character in each colour layer, and a PutText routine\n"
    "that places a string at any pixel. Lines end in CR LF, as DOS editors expect. It loads\n"
    "the file from the current folder (and says so where the file is not there): build a\n"
    "QB64 executable beside the file. QB64 has no SCREEN 3: mode-3 programs need QuickBASIC\n"
    "with MSHERC.COM.\n"
    "\n"
    "  -o FILE.BAS    write the program into a file instead of standard output (- is\n"
    "                 standard output; a device or a FIFO is written directly; a file is\n"
    "                 replaced only once the program is whole)\n"
    "  --data         the images in DATA lines that the program READs into the array, as\n"
    "                 &H hexadecimal words on lines of at most 78 characters: no BLOAD, no\n"
    "                 file beside the program; it draws the same screen\n"
    "  --only CHARS   with --data: only these characters' images (UTF-8 text, each one the\n"
    "                 file holds), their slots renumbered in ascending order; the program\n"
    "                 places them as given. A --data program past the 64 KB QuickBASIC 4.5\n"
    "                 holds in one module says so and how many characters would fit\n";

constexpr std::string_view kImportHelp =
    "usage: glyforge import SHEET.png [-o NAME.AGI] [--nearest] [--verbose]\n"
    "\n"
    "Reads a sheet as glyforge sheet draws it, perhaps edited in a paint program, and writes\n"
    "the image file it shows; an unchanged sheet gives back its file byte for byte. The file\n"
    "is named as the sheet's title names it, in the current folder, and the path written is\n"
    "printed. The sheet's text chunk says which file and scale it is; without it (a paint\n"
    "program may drop it) the title in the top-left corner and the picture's size do.\n"
    "\n"
    "In each image a pixel of the layer's colour is set, a black one clear. Another colour\n"
    "is an error naming the character, layer, pixel and colour, as is a screen pixel only\n"
    "partly painted; anything changed outside the images, or a picture of another size, is\n"
    "an error saying what was expected.\n"
    "\n"
    "  -o NAME.AGI    write this file instead, optionally in another folder: the name of the\n"
    "                 same mode, characters and number of layers, perhaps in other colours\n"
    "                 (the set pixels take them); a file there already is replaced\n"
    "  -o DIR         write the file of the sheet's name into this folder\n"
    "  --nearest      take any colour as the nearer of black and the layer's colour, and a\n"
    "                 screen pixel as what most of its sheet pixels are\n"
    "  --verbose      tell what was written, on standard error\n"
    "\n"
    "Without -o NAME.AGI, a file of the sheet's name that holds other images is not\n"
    "replaced: the command fails and says so.\n";

// These ids tie the option table to the code that acts on it: an entry of kOptions carries one,
// ValueOf maps the ids with a value to a field of Parsed, and the switch in Parse maps the plain
// flags.
enum OptionId {
  kHelp,
  kVersionOption,
  kVerbose,
  kJson,
  kMode,
  kRanges,
  kColours,
  kFont,
  kScale,
  kStrict,
  kData,
  kOnly,
  kNearest,
  kDirectory,
  kOutput
};

using base::OptionValue;
constexpr auto kValue = OptionValue::Required;
// Two rows share the id kColours, so both spellings fill the same field. The row count is part of
// the type: a further option needs the 16 raised, or the table does not compile. An option also
// needs a place in ValueOf or in the flag switch of Parse, and its name in the kCommands rows that
// take it.
constexpr std::array<base::OptionEntry, 16> kOptions{{
    {"help", kHelp, OptionValue::None, 'h'},
    {"version", kVersionOption},
    {"verbose", kVerbose},
    {"json", kJson},
    {"mode", kMode, kValue},
    {"ranges", kRanges, kValue},
    {"colours", kColours, kValue},
    {"colors", kColours, kValue},
    {"font", kFont, kValue},
    {"strict", kStrict},
    {"scale", kScale, kValue},
    {"data", kData},
    {"only", kOnly, kValue},
    {"nearest", kNearest},
    {"directory", kDirectory, kValue, 'C'},
    {"output", kOutput, kValue, 'o'},
}};

}  // namespace

// Gives code outside the unnamed namespace a view of the table. The span copies nothing and stays
// valid for the whole run, since the table is a constant with static lifetime.
std::span<const base::OptionEntry> CommandLineOptions() { return kOptions; }

namespace {

// The result of Parse, from which Dispatch fills the request of one command. It records what was
// written without judging the values; the scale, for instance, is turned into a number only when
// the sheet command runs.
struct Parsed {
  // Empty when the line has no command word, which RunCommand answers with the usage text unless
  // help or version was asked for.
  std::string command;
  std::vector<std::string> operands;
  bool help = false;
  bool version = false;
  bool verbose = false;
  bool json = false;
  bool data = false;
  bool nearest = false;
  bool strict = false;
  // An unset optional means the option was not given, which differs from one given with an empty
  // value. Parse also relies on this to notice a repeated option.
  std::optional<std::string> mode, ranges, colours, font, scale, directory, output, only;
};

// An option as the help names it: -o, -C, --mode.
std::string OptionWords(int id) {
  // The short letter wins where a row has one: kOutput gives -o and kDirectory gives -C. kMode has
  // no letter, so it falls through to --mode.
  for (const base::OptionEntry& entry : kOptions)
    if (entry.id == id && entry.letter != 0) return fmt::format("-{}", entry.letter);
  return fmt::format("--{}", base::OptionName(kOptions, id));
}

// Where an option's value goes; nullptr for an option without a value.
std::optional<std::string>* ValueOf(Parsed& p, int id) {
  // The pointer leads into the caller's Parsed and is good only as long as that object lives. A
  // new option with a value needs a case here: with nullptr, Parse treats the option as a flag and
  // its value goes nowhere.
  switch (id) {
    case kMode: return &p.mode;
    case kRanges: return &p.ranges;
    case kColours: return &p.colours;
    case kFont: return &p.font;
    case kScale: return &p.scale;
    case kOnly: return &p.only;
    case kDirectory: return &p.directory;
    case kOutput: return &p.output;
    default: return nullptr;
  }
}

// One row per command, used by FindCommand to recognise the word, by Accept to check options and
// by RunCommand to print the help.
struct CommandHelp {
  std::string_view command;
  std::string_view help;
  // The words are long option names with single spaces between them, and Accept matches them as
  // text. Help and version are not listed, because Parse handles both before it calls Accept.
  std::string_view options;  // the options it takes, by their ids
};

// Which options each command takes.
const std::array<CommandHelp, 5> kCommands{{
    {"make", kMakeHelp, "mode ranges colours font strict directory verbose"},
    {"info", kInfoHelp, "json verbose"},
    {"sheet", kSheetHelp, "output scale verbose"},
    {"basic", kBasicHelp, "output data only verbose"},
    {"import", kImportHelp, "output nearest verbose"},
}};

// The match is exact, with no abbreviations or other letter case. The result points into
// kCommands, so it stays valid; nullptr stands for an unknown name and for an empty one.
const CommandHelp* FindCommand(std::string_view name) {
  for (const CommandHelp& c : kCommands)
    if (c.command == name) return &c;
  return nullptr;
}

// Throws a Refusal when the command's row does not list the option, and otherwise does nothing.
// The message uses the name as the table gives it, before the change of spelling below.
void Accept(const CommandHelp& command, int id) {
  const std::string_view name = base::OptionName(kOptions, id);
  // The command rows list only "colours", so the other spelling is turned into it before the
  // search.
  const std::string_view canonical = name == "colors" ? "colours" : name;
  // The added spaces make the search match whole words, the first and last included. For basic the
  // text is " output data only verbose ": " only " is found, while a bare "on" would not be,
  // though it occurs inside "only".
  const std::string taken = " " + std::string(command.options) + " ";
  if (taken.find(" " + std::string(canonical) + " ") == std::string::npos)
    throw Refusal(fmt::format("{} takes no --{} (see glyforge {} --help)", command.command, name,
                              command.command));
}

// Turns the raw arguments into a Parsed or throws a Refusal at the first thing wrong. RunCommand
// catches that and may still answer with help.
Parsed Parse(int argc, char** argv) {
  Parsed p;
  int first = 1;
  // Only the first argument can be the command, and only if it does not begin with a dash. In
  // "glyforge --help make" the command therefore stays empty, "make" becomes an operand, and the
  // general usage is shown.
  if (argc > 1 && argv[1][0] != '-') {
    p.command = argv[1];
    first = 2;
  }
  const CommandHelp* command = FindCommand(p.command);
  // An empty command passes here on purpose: --help and --version are valid without one.
  if (!p.command.empty() && command == nullptr)
    throw Refusal(
        fmt::format("no command \"{}\": the commands are make, info, sheet, basic, import",
                    Escaped(p.command)));
  // The options are read after the command word; they may follow the operands.
  std::vector<char*> args{argv[0]};
  // The command word is left out, or it would come back as the first operand. For "glyforge make
  // -C out X.AGI" the reader gets "glyforge -C out X.AGI".
  for (int i = first; i < argc; ++i) args.push_back(argv[i]);
  base::OptionsRead read = base::ReadOptions(args, kOptions, base::OptionOrder::Anywhere);
  // The space belongs to the command, so the messages read "glyforge make --help" with one and
  // "glyforge --help" without.
  const std::string seeHelp = p.command.empty() ? "" : p.command + " ";
  for (const base::OptionRead& option : read.options) {
    using Kind = base::OptionRead::Kind;
    // A missing value and an unknown option are refused before the id is looked at. Escaped is
    // applied because the text comes straight from the command line.
    if (option.kind == Kind::MissingValue)
      throw Refusal(fmt::format("{} needs a value (see glyforge {}--help)", Escaped(option.written),
                                seeHelp));
    if (option.kind == Kind::Unknown)
      throw Refusal(fmt::format("unknown option {} (see glyforge {}--help)",
                                Escaped(option.written), seeHelp));
    const int id = option.id;
    // Help and version come ahead of the two checks below, so they work without a command and with
    // every command.
    if (id == kHelp) {
      p.help = true;
      continue;
    }
    if (id == kVersionOption) {
      p.version = true;
      continue;
    }
    // An unknown command word was refused above, so a null pointer here means that no command was
    // given, as in "glyforge --json".
    if (command == nullptr)
      throw Refusal("give a command first: make, info, sheet, basic or import");
    Accept(*command, id);
    const std::string& value = option.value;
    // Which of two values was meant is not for us to guess (-o a.png -o b.png).
    if (std::optional<std::string>* const slot = ValueOf(p, id); slot != nullptr) {
      // Both spellings of colours share one slot, so giving --colours and --colors together counts
      // as giving it twice. Flags are not checked this way: repeating --verbose just sets it
      // again.
      if (slot->has_value())
        throw Refusal(fmt::format("{} is given twice: give it once (see glyforge {}--help)",
                                  OptionWords(id), seeHelp));
      *slot = value;
      continue;
    }
    // Only options without a slot in ValueOf get this far. An id missing from both places would be
    // accepted and have no effect.
    switch (id) {
      case kVerbose: p.verbose = true; break;
      case kJson: p.json = true; break;
      case kStrict: p.strict = true; break;
      case kData: p.data = true; break;
      case kNearest: p.nearest = true; break;
      default: break;
    }
  }
  // The number of operands is not checked here, since make and info take several; OneFile checks
  // it for the other commands.
  p.operands = std::move(read.operands);
  return p;
}

// Gives 2 when the option is absent, and otherwise a number from 1 to 8 or a Refusal.
int Scale(const std::optional<std::string>& text) {
  if (!text) return 2;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text has to be the number. "2x" stops at the x and fails the end test, an empty text
  // or "+2" gives an error code, as does a number too large for int, and "0" or "-1" parses but
  // falls outside the range.
  if (error != std::errc{} || end != text->data() + text->size() || value < 1 || value > 8)
    throw Refusal(fmt::format("--scale {}: a whole number from 1 to 8", *text));
  return value;
}

// For the commands that work on a single file; no operand and two operands are refused alike.
std::filesystem::path OneFile(const Parsed& p) {
  if (p.operands.size() != 1)
    throw Refusal(fmt::format("{} takes one {} (see glyforge {} --help)", p.command,
                              p.command == "import" ? "SHEET.png" : "FILE.AGI", p.command));
  return p.operands.front();
}

// Copies the parsed line into the request of the command and returns the status its Run function
// gives. It counts on Parse having refused unknown commands and on RunCommand having dealt with an
// empty one.
int Dispatch(const Parsed& p, Streams io) {
  if (p.command == "make") {
    MakeRequest request;
    request.names = p.operands;
    request.mode = p.mode;
    request.ranges = p.ranges;
    request.colours = p.colours;
    // Set only when given, here and for the other options guarded this way, so that the request
    // otherwise keeps its own default.
    if (p.directory) request.directory = *p.directory;
    if (p.font) request.font = *p.font;
    request.strict = p.strict;
    return RunMake(request, io);
  }
  if (p.command == "info") {
    InfoRequest request;
    request.files.assign(p.operands.begin(), p.operands.end());
    request.json = p.json;
    return RunInfo(request, io);
  }
  if (p.command == "sheet") {
    SheetRequest request;
    // The operand is checked first, so a bare "glyforge sheet" is told about the missing file
    // before the missing -o.
    request.file = OneFile(p);
    if (!p.output) throw Refusal("sheet needs -o FILE.png");
    request.output = *p.output;
    request.scale = Scale(p.scale);
    return RunSheet(request, io);
  }
  if (p.command == "import") {
    ImportRequest request;
    request.sheet = OneFile(p);
    if (p.output) request.output = *p.output;
    request.nearest = p.nearest;
    return RunImport(request, io);
  }
  // What remains can only be basic, which is why it has no test. A new command needs its own
  // branch above, or it would be run as basic.
  BasicRequest request;
  request.file = OneFile(p);
  if (p.output) request.output = *p.output;
  request.data = p.data;
  request.only = p.only;
  return RunBasic(request, io);
}

}  // namespace

namespace {

// Turns every outcome into an exit status, with exceptions derived from std::exception reported on
// standard error. outputReported is set when the error already told of failed output, so that
// RunCommandLine does not tell it again.
int RunCommand(int argc, char** argv, Streams io, bool& outputReported) {
  try {
    // A command line that holds --help anywhere is answered with the help alone.
    const Parsed p = [&] {
      // The lambda lets p stay const although it may come from two places: from Parse, or from the
      // fallback when Parse refuses. With "glyforge make --bogus --help" Parse throws at --bogus,
      // the scan finds --help, and the help of make is printed with kDone.
      try {
        return Parse(argc, argv);
      } catch (const Refusal&) {
        // Not for an unknown command: that stays a bad command line, help or not.
        if (argc > 1 && argv[1][0] != '-' && FindCommand(argv[1]) == nullptr) throw;
        // The raw arguments are searched because the exception left no parsed result behind.
        for (int i = 1; i < argc; ++i)
          if (std::string_view(argv[i]) == "--help") {
            Parsed help;
            // The first argument may be an option instead of a command, as in "glyforge --bogus
            // --help"; the empty command then leads to the general usage.
            help.command = argc > 1 && FindCommand(argv[1]) ? argv[1] : "";
            help.help = true;
            return help;
          }
        // No --help was found, so the same Refusal goes on to the outer handlers.
        throw;
      }
    }();
    // Tested before version and before the empty command, so help wins over both. Operands and
    // other options are ignored.
    if (p.help) {
      const CommandHelp* command = FindCommand(p.command);
      io.out << (command != nullptr ? command->help : kUsage);
      return kDone;
    }
    if (p.version) {
      io.out << kVersion << '\n';
      return kDone;
    }
    if (p.command.empty()) {
      io.err << kUsage;
      return kRefused;
    }
    // The caller's streams are passed on, with the verbosity taken from the command line.
    Streams streams{io.out, io.err, p.verbose, io.outIsTerminal};
    return Dispatch(p, streams);
  } catch (const Refusal& refusal) {
    // Handlers are tried in the order written. The specific ones must stay ahead of
    // std::exception, which would otherwise take any type derived from it, losing the kRefused
    // status or the outputReported mark.
    io.err << "glyforge: " << Escaped(refusal.what()) << '\n';
    return kRefused;
  } catch (const OutputFailure& failure) {
    io.err << "glyforge: " << Escaped(failure.what()) << '\n';
    outputReported = true;
    return kFailed;
  } catch (const Failure& failure) {
    io.err << "glyforge: " << Escaped(failure.what()) << '\n';
    return kFailed;
  } catch (const std::exception& e) {
    io.err << "glyforge: " << Escaped(e.what()) << '\n';
    return kFailed;
  }
}

}  // namespace

// Runs the command, then makes sure that its output got out before success is reported. The stream
// may still hold text in its buffer, so a full disk may not show until the flush below.
int RunCommandLine(int argc, char** argv, Streams io) {
  bool outputReported = false;
  const int status = RunCommand(argc, argv, io, outputReported);
  if (outputReported) return status;
  // What a command printed is its result: output that did not reach standard output (a full
  // disk, /dev/full, a closed pipe) is a failure, not a success. A stream that failed before
  // tells no reason: errno is long gone by now.
  if (!io.out) {
    io.err << "glyforge: standard output: cannot be written\n";
    // Only success is turned into kFailed; a status such as kRefused is kept, as it names the
    // earlier problem.
    return status == kDone ? kFailed : status;
  }
  // Cleared so that a value other than zero after the flush comes from the flush and not from some
  // earlier call.
  errno = 0;
  if (!io.out.flush()) {
    // Saved at once, because writing the message may itself change errno. If it is still zero, the
    // message ends without a reason.
    const int error = errno;
    io.err << fmt::format("glyforge: standard output: cannot be written{}\n",
                          error != 0 ? fmt::format(": {}", std::strerror(error)) : "");
    return status == kDone ? kFailed : status;
  }
  return status;
}

}  // namespace forge
