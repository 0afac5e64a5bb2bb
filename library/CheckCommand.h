#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// The command line of the program when its first argument starts with "--":
//   --check FILE...   one line per file: "FILE<TAB>TITLE" (display title in
//                     UTF-8) or "FILE<TAB>rejected: REASON"; exit status 0
//                     when every file is valid, 1 when any is rejected. Each
//                     FILE is opened exactly as named; a valid file whose
//                     name the game could not keep is rejected too
//   --check --help    the same as --help (which states how UTF-8 and code
//                     page 932 files are told apart); a file named --help
//                     is checked with --check -- --help
//   --help, --version
// A usage error gives exit status 2. args are argv[1..]. Needs no display.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
