/*
 * Parses the --from-csv command line into an input path, an output path and an optional title,
 * then runs the conversion. It maps the conversion's four outcomes to messages and exit statuses 0
 * or 1, while usage errors give status 2.
 */
#include "FromCsvCommand.h"

#include <optional>
#include <ostream>

#include "CheckCommand.h"
#include "ConversionTexts.h"
#include "CsvToQuizFile.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

// Prints the message and then the full help, both on the error stream, so a usage error writes
// nothing to standard output.
int UsageError(std::ostream& err, const std::string& what) {
    err << "drubo: " << what << "\n";
    RunCheckCommand({"--help"}, err, err);
    return kExitUsage;
}

}  // namespace

int RunFromCsvCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::optional<std::string> title;
    bool options = true;
    // Index 0 is the --from-csv word itself. Options and file names may be mixed in any order
    // until "--".
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--help" || a == "-h")) {
            return RunCheckCommand({"--help"}, out, err);
        } else if (options && a == "--title") {
            if (i + 1 >= args.size()) return UsageError(err, "--title needs a title");
            if (title) return UsageError(err, "--title given twice");
            title = args[++i];
        } else if (options && a.size() > 1 && a[0] == '-') {
            return UsageError(err, "unknown option '" + a + "' for --from-csv");
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return UsageError(err, "--from-csv needs a spreadsheet file and a question file: IN OUT");
    const std::string& in = files[0];
    const std::string& outPath = files[1];

    const CsvToQuizFileResult r = WriteQuizFileFromCsv(in, outPath, title);
    // Every outcome but Written falls through to one closing line naming OUT, so the failure
    // reasons come first, then exit status 1.
    switch (r.Result) {
    case CsvToQuizFileResult::Status::Written:
        out << outPath << '\t' << r.Conversion.DisplayTitle << '\n';
        out.flush();
        return kExitWritten;
    case CsvToQuizFileResult::Status::Rejected:
        for (const CsvProblem& p : r.Conversion.Problems) err << in << ": " << p.Text << '\n';
        break;
    case CsvToQuizFileResult::Status::CannotRead:
        err << in << ": " << r.ReasonJa << '\n';
        break;
    case CsvToQuizFileResult::Status::CannotWrite:
        err << outPath << ": " << r.ReasonJa << '\n';
        break;
    }
    err << "drubo: " << outPath << ' ' << ConversionTexts::kNothingWritten << '\n';
    err.flush();
    return kExitRejected;
}
