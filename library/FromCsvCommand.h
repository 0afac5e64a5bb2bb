#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `drubo --from-csv IN OUT [--title TITLE]` (args are argv[1..], starting
// with "--from-csv"): makes the question file OUT from the spreadsheet file
// IN (see CsvToQuizFile.h). On success prints "OUT<TAB>TITLE" (the display
// title, UTF-8) and gives exit status 0. A bad row, title or file is told on
// the error stream in Japanese, by row and column, and OUT is not written:
// exit status 1. A usage error gives exit status 2. "--" ends the options;
// --help prints the program's help. Needs no display.
int RunFromCsvCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
