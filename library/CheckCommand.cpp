/*
 * Runs the program's command-line options without a display. Help and version print to out;
 * --check reads each named question file, prints one line per file, either its title converted for
 * the terminal or the reason it was rejected, and keeps going after a rejection. Usage errors go
 * to err together with the help text. The exit status is 0, 1 or 2 as kExitValid, kExitRejected
 * and kExitUsage.
 */
#include "CheckCommand.h"

#include <ostream>

#include "Cp932.h"
#include "LibraryTexts.h"
#include "QuizFile.h"

namespace {

constexpr int kExitValid = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

// A title goes to a terminal: control characters in it (a TAB would split
// the line's two fields, an ESC could drive the terminal) are shown as U+FFFD.
std::string ForTerminal(std::string utf8) {
    // Goes byte by byte: the bytes of multi-byte UTF-8 characters are all 0x80 or above and pass
    // unchanged, while "A\tB" becomes A, U+FFFD, B.
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += "\xEF\xBF\xBD";
        else
            out += c;
    }
    return out;
}

void PrintUsage(std::ostream& os) {
    os << "Usage: drubo [--check FILE... | --from-csv IN OUT [--title TITLE] | --help | --version]\n"
          "\n"
          "Without arguments, starts the game.\n"
          "\n"
          "  --check FILE...  examine question files; prints for each file\n"
          "                   FILE<TAB>TITLE when it is valid, or\n"
          "                   FILE<TAB>rejected: REASON when it is not.\n"
          "                   Exit status 0 when every file is valid, 1 when\n"
          "                   any is rejected, 2 on a usage error.\n"
          "  --from-csv IN OUT [--title TITLE]\n"
          "                   make the question file OUT (code page 932, CR LF)\n"
          "                   from the spreadsheet file IN (CSV; tabs when its\n"
          "                   name ends in .tsv): one question a row, in the\n"
          "                   columns question, correct answer, wrong answers\n"
          "                   1 to 4. Empty rows are skipped; the first other\n"
          "                   row is a header, and skipped, when its first cell\n"
          "                   is 問題, 問題文, 設問 or question. The title line is\n"
          "                   TITLE, or IN's name without its extension. A bad\n"
          "                   row is told by its row and column, and then\n"
          "                   nothing is written; an existing OUT is replaced\n"
          "                   whole or not at all. Exit status as for --check.\n"
          "  --help           show this help (also --check --help)\n"
          "  --version        show the version\n"
          "\n"
          "Question files and spreadsheet files are UTF-8 or code page 932\n"
          "(Shift_JIS). A file is UTF-8 when it starts with the UTF-8 byte-order\n"
          "mark, or when all of its bytes are well-formed UTF-8 with at least one\n"
          "character of two or more bytes; any other file is code page 932. A\n"
          "UTF-8 file is read as the same text saved in code page 932 (line\n"
          "lengths count code page 932 bytes); a character that code page 932\n"
          "lacks is refused with its line.\n";
}

// Every usage error prints its reason and then the full help, and yields exit status 2.
int UsageError(std::ostream& err, const std::string& what) {
    err << "drubo: " << what << "\n";
    PrintUsage(err);
    return kExitUsage;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "no option given");
    const std::string& option = args[0];
    // -h is accepted as well as --help, and extra arguments after either are a usage error.
    if (option == "--help" || option == "-h") {
        if (args.size() != 1) return UsageError(err, "--help takes no arguments");
        PrintUsage(out);
        return kExitValid;
    }
    if (option == "--version") {
        if (args.size() != 1) return UsageError(err, "--version takes no arguments");
        out << LibraryTexts::kVersionLine << "\n";
        return kExitValid;
    }
    if (option != "--check") return UsageError(err, "unknown option '" + option + "'");

    // Only "--check --help" with nothing after it shows the help; with more arguments, --help is
    // checked as a file name.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        PrintUsage(out);
        return kExitValid;
    }
    std::size_t first = 1;
    // "--" is skipped once, so "--check -- --help" checks a file named --help.
    if (first < args.size() && args[first] == "--") ++first;   // file names that start with "-" follow
    if (first >= args.size()) return UsageError(err, "--check needs at least one file");

    int status = kExitValid;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& file = args[i];
        // The name goes out before the file is read, so each line starts with FILE and a TAB
        // whatever the outcome.
        out << file << '\t';
        // The file is opened exactly as named.
        QuizFileProblem problem;
        const QuizFileData info = ReadQuizFileInfo(file, &problem);
        // A file with no questions counts as rejected, and the reason comes from problem as
        // ReadQuizFileInfo filled it.
        if (info.QuizCount <= 0) {
            out << "rejected: " << problem.Reason << '\n';
            status = kExitRejected;
            continue;
        }
        // The game keeps a file's path in its slot list in code page 932:
        // a name that would not come back unchanged cannot be chosen there.
        Cp932Loss loss;
        // A name that is valid as a file can still be rejected here after its contents passed.
        if (!Utf8ToCp932Exact(file, &loss)) {
            // An empty ComesBackAs means the character has no code page 932 form; otherwise it
            // comes back as a different one, which is shown.
            if (loss.ComesBackAs.empty())
                out << "rejected: the file name has characters that code page 932 lacks\n";
            else
                out << "rejected: the file name has characters that code page 932 changes (" << loss.Character
                    << " becomes " << loss.ComesBackAs << ")\n";
            status = kExitRejected;
            continue;
        }
        // The title is kept in code page 932, so it is turned into UTF-8 first, with bad bytes
        // shown as U+FFFD, and then cleaned of control characters.
        out << ForTerminal(Cp932ToUtf8(info.Title)) << '\n';
    }
    out.flush();
    // Stays 0 only when no file was rejected; one rejection makes it 1 for the whole run.
    return status;
}
