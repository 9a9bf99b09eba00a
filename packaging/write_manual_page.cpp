// Writes the manual page: the hand-written page with the option sections, written from the
// program's option table, in place of its marker line.
//
//   quillory-manual-page PAGE.in PAGE

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/cli_options.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quillory-manual-page PAGE.in PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const std::string marker = ".\\\" OPTION SECTIONS";
  std::ostringstream page;
  bool placed = false;
  for (std::string line; std::getline(in, line);) {
    if (line != marker) {
      page << line << '\n';
      continue;
    }
    page << ".SH RENDER OPTIONS\n"
         << qy::OptionsManual(qy::OptionSection::Render) << ".SH BATCH OPTIONS\n"
         << "The render options, and these:\n"
         << qy::OptionsManual(qy::OptionSection::Batch);
    placed = true;
  }
  if (!placed) {
    std::cerr << argv[1] << ": the line '" << marker << "' is missing\n";
    return 1;
  }
  std::ofstream out(argv[2]);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
