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
    os << "Usage: drubo [--check FILE... | --help | --version]\n"
          "\n"
          "Without arguments, starts the game.\n"
          "\n"
          "  --check FILE...  examine question files; prints for each file\n"
          "                   FILE<TAB>TITLE when it is valid, or\n"
          "                   FILE<TAB>rejected: REASON when it is not.\n"
          "                   Exit status 0 when every file is valid, 1 when\n"
          "                   any is rejected, 2 on a usage error.\n"
          "  --help           show this help\n"
          "  --version        show the version\n";
}

int UsageError(std::ostream& err, const std::string& what) {
    err << "drubo: " << what << "\n";
    PrintUsage(err);
    return kExitUsage;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "no option given");
    const std::string& option = args[0];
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

    std::size_t first = 1;
    if (first < args.size() && args[first] == "--") ++first;   // file names that start with "-" follow
    if (first >= args.size()) return UsageError(err, "--check needs at least one file");

    int status = kExitValid;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& file = args[i];
        out << file << '\t';
        // The file is opened exactly as named.
        QuizFileProblem problem;
        const QuizFileData info = ReadQuizFileInfo(file, &problem);
        if (info.QuizCount <= 0) {
            out << "rejected: " << problem.Reason << '\n';
            status = kExitRejected;
            continue;
        }
        // The game keeps a file's path in its slot list in code page 932:
        // a name that would not come back unchanged cannot be chosen there.
        Cp932Loss loss;
        if (!Utf8ToCp932Exact(file, &loss)) {
            if (loss.ComesBackAs.empty())
                out << "rejected: the file name has characters that code page 932 lacks\n";
            else
                out << "rejected: the file name has characters that code page 932 changes (" << loss.Character
                    << " becomes " << loss.ComesBackAs << ")\n";
            status = kExitRejected;
            continue;
        }
        out << ForTerminal(Cp932ToUtf8(info.Title)) << '\n';
    }
    out.flush();
    return status;
}
