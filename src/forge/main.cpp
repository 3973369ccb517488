// glyforge: make, check, preview and use the maker's image files from the command line.
#include <iostream>

#include "forge/forge.h"

int main(int argc, char** argv) {
  return forge::RunCommandLine(argc, argv, forge::Streams{std::cout, std::cerr});
}
