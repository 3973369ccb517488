// The emulated PC's command interpreter, run by SHELL. It parses the command line itself:
// no shell of the host ever sees it.
//
// - DIR [pattern] [> FILE | >> FILE]: the DOS 5 listing of the current folder (dir_listing.h),
//   into FILE or onto the screen.
// - NAME [arguments]: NAME.COM, NAME.EXE, then NAME.BAT of the current folder (any case):
//   * a document program (its first line the document marker) is shown by the pager;
//   * a native program (ELF or "#!", with its owner's run bit) runs as a child in the folder,
//     with the arguments, the host suspended meanwhile, only when the user asked for it and
//     allowed native programs (MachineOptions::nativePrograms); asked for without that, it
//     is refused with a notice on row 25 and a key wait; at a program's start it is passed
//     over without a word. A folder someone else prepared thus never runs their code unasked;
//   * anything else is a real DOS program: a notice on row 25 and a key wait.
// - Nothing found: "Bad command or file name" on row 25 for a moment.
// Every name on the line must be a DOS 8.3 name of the current folder (FILE is error 64
// otherwise), so a command line can never reach another folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk/disk.h"
#include "pc/machine.h"

namespace pc {

struct CommandLine {
  std::string program;  // the first word, as typed
  std::vector<std::string> arguments;
  std::optional<std::string> output;  // > FILE or >> FILE, as typed
  bool append = false;                // >>
};

// The words of a command line; nullopt for one DOS could not parse (a redirection without
// a file, input redirection or a pipe).
std::optional<CommandLine> ParseCommandLine(std::string_view line);

enum class ProgramKind { Document, Native, Dos };

// What a program file is, from its first bytes and its owner's run bit.
ProgramKind ClassifyProgram(std::string_view head, bool ownerExecutable);

struct FoundProgram {
  DirEntry entry;
  ProgramKind kind = ProgramKind::Dos;
  std::string bytes;  // its first bytes; a document's whole text (up to 4 MiB)
};

// NAME.COM, NAME.EXE or NAME.BAT (or NAME itself when it carries one of these extensions);
// nullopt when there is none or NAME is not a DOS name.
std::optional<FoundProgram> FindProgram(const Disk& disk, std::string_view name);

// SHELL commandLine.
void RunCommandLine(Machine& pc, std::string_view line, ShellStart start = ShellStart::Asked);

}  // namespace pc
