// Feeds arbitrary bytes through the question file reader and checks it line
// by line against the naive model, then checks the examination and the
// reading of single questions against the same model. The first input byte
// picks the reader's block size so that lines straddle block boundaries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "QuizFile.h"
#include "QuizLineReader.h"
#include "ReferenceQuizLines.h"

namespace {

// Writes the reason to standard error, then aborts so that the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_quizfile: %s\n", what);
    std::abort();
}

// Values 0 to 249 give blocks of 1 to 250 bytes, so that small blocks split lines often. Values
// 250 to 255 give a single 64 KiB block. For example, a first byte of 0 gives 1-byte blocks.
std::size_t BlockSize(uint8_t b) {
    if (b >= 250) return 64 * 1024;
    return 1 + b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An empty input has no byte to take the block size from. A single byte gives an empty text,
    // which is still checked.
    if (size == 0) return 0;
    const std::size_t block = BlockSize(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<ReferenceLine> ref = ReferenceQuizLines(text);

    // Line by line.
    {
        QuizLineReader reader(text, block);
        std::size_t n = 0;
        bool titleSeen = false;
        while (reader.Next()) {
            // Checked before indexing the model, so that an extra line fails here instead of
            // reading past the end of ref.
            if (n >= ref.size()) Fail("reader gives more lines than the model");
            const ReferenceLine& r = ref[n];
            if (reader.Text() != r.Text) Fail("line text differs");
            if (reader.FileLine() != r.FileLine) Fail("file line number differs");
            // LineNumber counts every line handed out, comments included, starting at 1, whatever
            // FileLine says.
            if (reader.LineNumber() != static_cast<int64_t>(n + 1)) Fail("line number differs");
            // A comment stays a comment. The first non-comment line is the title and each later
            // one is a record; titleSeen tracks which of the two applies.
            QuizLineReader::Kind want = r.Comment ? QuizLineReader::Kind::Comment
                                        : titleSeen ? QuizLineReader::Kind::Record
                                                    : QuizLineReader::Kind::Title;
            if (!r.Comment) titleSeen = true;
            if (reader.LineKind() != want) Fail("line kind differs");
            ++n;
        }
        if (n != ref.size()) Fail("reader gives fewer lines than the model");
        // Once Next has returned false, it must keep returning false.
        if (reader.Next()) Fail("reader goes on after the end");
    }

    // The quick count after the title.
    {
        QuizLineReader reader(text, block);
        // Stops just past the title. With no title, Next runs out and the count starts from the
        // end of the text.
        while (reader.Next() && reader.LineKind() != QuizLineReader::Kind::Title) {
        }
        QuizLineReader::RecordTally tally;
        reader.CountRemainingRecords(tally);
        int64_t records = 0, groupStart = 0;
        bool title = false;
        for (const ReferenceLine& r : ref) {
            if (r.Comment) continue;
            if (!title) {
                title = true;
                continue;
            }
            // Records form groups of six, so groupStart ends as the FileLine of the first record
            // of the last group, complete or not. For example, with 8 records, counts 0 and 6
            // start groups, so the seventh record's line is kept.
            if (records++ % 6 == 0) groupStart = r.FileLine;
        }
        if (tally.Records != records) Fail("quick count of record lines differs");
        if (tally.GroupStartLine != groupStart) Fail("quick count's question start line differs");
        // After the count, LineNumber must equal the total number of lines, comments included, as
        // if each had been read by Next.
        if (reader.LineNumber() != static_cast<int64_t>(ref.size())) Fail("quick count's line number differs");
        if (reader.Next()) Fail("reader goes on after the quick count");
    }

    // Examination.
    std::string title;
    std::vector<const ReferenceLine*> records;
    bool haveTitle = false;
    for (const ReferenceLine& r : ref) {
        if (r.Comment) continue;
        if (!haveTitle) {
            haveTitle = true;
            title = r.Text;
        } else {
            records.push_back(&r);
        }
    }
    // A valid text has a title and a positive multiple of six records: each question is one
    // question line followed by five answer lines.
    const bool valid = haveTitle && !records.empty() && records.size() % 6 == 0;
    QuizFileProblem problem;
    QuizFileData info;
    {
        QuizLineReader reader(text, block);
        info = ExamineQuizLines(reader, &problem);
    }
    if (valid) {
        const int32_t count = static_cast<int32_t>(records.size() / 6);
        // The expected title is the file's title, a fixed byte sequence, the question count in
        // decimal, then another fixed byte sequence. For example, 12 records give a count of 2.
        const std::string want = title + "\x81\x69" + std::to_string(count) + "\x96\xe2\x81\x6a";
        if (info.QuizCount != count) Fail("count differs");
        if (info.Title != want) Fail("title differs");
        if (!problem.Reason.empty() || !problem.ReasonJa.empty()) Fail("reason given for a valid text");
    } else {
        if (info.QuizCount != 0 || !info.Title.empty()) Fail("invalid text accepted");
        if (problem.Reason.empty() || problem.ReasonJa.empty()) Fail("rejection without a reason");
        if (haveTitle && records.size() % 6 != 0) {
            // The reported line is that of the first record of the unfinished question. With 8
            // records, index 8 - 2 = 6 is the seventh record.
            const int64_t want = records[records.size() - records.size() % 6]->FileLine;
            if (problem.Line != want) Fail("line of an incomplete question differs");
        }
    }

    // Single questions: the first, the last, one past the end, and a
    // partial last question when there is one.
    const int32_t complete = static_cast<int32_t>(records.size() / 6);
    // 0 lies before the first question, and complete is the last question (0 when there is none).
    // (size + 5) / 6 equals complete + 1 when a partial question exists, else complete. For
    // example, 8 records give 1, 2 and 2.
    const int32_t ks[] = {0, 1, complete, complete + 1, static_cast<int32_t>((records.size() + 5) / 6)};
    for (int32_t k : ks) {
        QuizRecord rec;
        // A marker value: a failed read must leave the record exactly as it was.
        rec.Question = "untouched";
        QuizLineReader reader(text, block);
        const bool ok = ReadQuizRecordLines(reader, k, rec);
        // Questions are numbered from 1, and only complete ones can be read.
        const bool want = k >= 1 && k <= complete;
        if (ok != want) Fail("ReadQuizRecordLines success differs");
        if (!ok) {
            if (rec.Question != "untouched") Fail("record touched on failure");
            continue;
        }
        // Question k starts at record (k - 1) * 6, with the question first and then five answers.
        // For example, k = 2 reads records 6 to 11.
        const std::size_t base = static_cast<std::size_t>(k - 1) * 6;
        if (rec.Question != records[base]->Text) Fail("question differs");
        for (std::size_t a = 0; a < 5; ++a)
            if (rec.Answers[a] != records[base + 1 + a]->Text) Fail("answer differs");
    }
    return 0;
}
