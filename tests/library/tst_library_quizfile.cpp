// The line rules of question files, their examination and the reading of
// one question, from bytes in memory and from files on disk.
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LibraryTestFiles.h"
#include "LookAlikeNames.h"
#include "QuizFile.h"
#include "QuizLineReader.h"

// Checks the question-file reader at three levels: QuizLineReader splitting bytes into comment,
// title and record lines, ReadQuizFileInfo examining a whole file for its display title and
// question count or a reason for refusing it, and ReadQuizRecord fetching one question with its
// answers. Byte cases are written into the test object's temporary folder with WriteBytes and then
// read by path, so the on-disk functions see the same inputs as the in-memory reader. The line
// cases fix the rules the later tests lean on: a 255-byte limit per line, CRs dropped, 0x1A ending
// the text, and six record lines to a question. The std::string metatype lets QFETCH carry raw
// bytes, NULs included, as a data column.
Q_DECLARE_METATYPE(std::string)

namespace {

// "C" comment, "T" title, "R" record, then the text.
QByteArrayList Lines(const std::string& bytes, std::size_t block) {
    // The block size goes straight to the reader, so the same bytes can be fed in pieces of any
    // size; any line that is neither comment nor title is lettered R.
    QuizLineReader r(bytes, block);
    QByteArrayList out;
    while (r.Next()) {
        const char k = r.LineKind() == QuizLineReader::Kind::Comment ? 'C'
                       : r.LineKind() == QuizLineReader::Kind::Title ? 'T'
                                                                      : 'R';
        // The text is copied by its size rather than up to a NUL, so the NUL-byte cases compare
        // whole lines.
        out << (QByteArray(1, k) + QByteArray(r.Text().data(), static_cast<qsizetype>(r.Text().size())));
    }
    return out;
}

// Builds an expected line in the form Lines produces, e.g. L('T', "a") gives "Ta".
QByteArray L(char kind, const std::string& text) { return QByteArray(1, kind) + QByteArray::fromStdString(text); }
std::string N(std::size_t n, char c) { return std::string(n, c); }

}  // namespace

class TestQuizFile : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run, so fixed names such as q.txt are overwritten by each data row.
    QTemporaryDir dir_;
    std::string Path(const char* name) { return dir_.filePath(name).toStdString(); }
    std::string Path(const QString& name) { return dir_.filePath(name).toStdString(); }

private slots:
    void lineRules_data();
    void lineRules();
    void quickCountMatchesLineByLine();
    void fileLineNumbers();
    void examine_data();
    void examine();
    void rejectedFiles_data();
    void rejectedFiles();
    void unreadableFile();
    void japanesePathWithSpaces();
    void openedExactlyAsNamed_data();
    void openedExactlyAsNamed();
    void hugeSingleLine();
    void readRecord_data();
    void readRecord();
    void readRecordFailures();
};

void TestQuizFile::lineRules_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("empty") << std::string() << QByteArrayList{};
    QTest::newRow("one line, no line feed") << std::string("a") << QByteArrayList{L('T', "a")};
    QTest::newRow("final line feed makes no extra line") << std::string("a\n") << QByteArrayList{L('T', "a")};
    QTest::newRow("empty line is a comment") << std::string("a\n\n") << QByteArrayList{L('T', "a"), L('C', "")};
    QTest::newRow("CR LF and comments before the title")
        << std::string("\r\n/x\r\nT\r\nq") << QByteArrayList{L('C', ""), L('C', "/x"), L('T', "T"), L('R', "q")};
    QTest::newRow("CR inside a line is dropped") << std::string("a\rb\r\r\n") << QByteArrayList{L('T', "ab")};
    QTest::newRow("lone CRs make no line") << std::string("\r\r\r") << QByteArrayList{};
    QTest::newRow("0x1A ends the text") << std::string("a\nb\x1a\nc\n") << QByteArrayList{L('T', "a"), L('R', "b")};
    QTest::newRow("0x1A first") << std::string("\x1a" "abc") << QByteArrayList{};
    QTest::newRow("blank line is a record line") << std::string("t\n \n") << QByteArrayList{L('T', "t"), L('R', " ")};
    QTest::newRow("full-width slash is not a comment")
        << std::string("t\n\x81\x5eq\n") << QByteArrayList{L('T', "t"), L('R', "\x81\x5eq")};
    QTest::newRow("slash title is a comment")
        << std::string("/t\nT\n") << QByteArrayList{L('C', "/t"), L('T', "T")};
    QTest::newRow("NUL bytes are text") << std::string("t\0x\n", 4) << QByteArrayList{L('T', std::string("t\0x", 3))};
    // A line stops at 255 bytes, so the LF after them ends a second, empty line, and an empty line
    // is a comment.
    QTest::newRow("255 bytes then LF: the LF makes an empty line")
        << N(255, 'a') + "\nb" << QByteArrayList{L('T', N(255, 'a')), L('C', ""), L('R', "b")};
    QTest::newRow("255 bytes then CR LF") << N(255, 'a') + "\r\n" << QByteArrayList{L('T', N(255, 'a')), L('C', "")};
    QTest::newRow("255 bytes at the end") << N(255, 'a') << QByteArrayList{L('T', N(255, 'a'))};
    // The 256th byte starts a record line of its own; the title is only the first 255.
    QTest::newRow("256 bytes: two lines")
        << N(256, 'a') + "\n" << QByteArrayList{L('T', N(255, 'a')), L('R', "a")};
    QTest::newRow("510 bytes: two lines and an empty one")
        << N(510, 'a') + "\n" << QByteArrayList{L('T', N(255, 'a')), L('R', N(255, 'a')), L('C', "")};
    QTest::newRow("511 bytes: three lines")
        << N(511, 'a') + "\n" << QByteArrayList{L('T', N(255, 'a')), L('R', N(255, 'a')), L('R', "a")};
    // Only kept bytes count toward 255: 254 a's plus b fill the line, the dropped CR does not, and
    // c is left over.
    QTest::newRow("CR inside a long line does not count")
        << N(254, 'a') + "\r" + "bc\n" << QByteArrayList{L('T', N(254, 'a') + "b"), L('R', "c")};
    // Each 255-byte piece is judged on its own: the slash piece is a comment, and its 45-byte rest
    // has no slash and, with no title yet, becomes the title.
    QTest::newRow("rest of a long comment is not a comment")
        << "/" + N(299, 'c') + "\nq\n" << QByteArrayList{L('C', "/" + N(254, 'c')), L('T', N(45, 'c')), L('R', "q")};
    QTest::newRow("rest of a long line that starts with a slash is a comment")
        << "t\n" + N(255, 'q') + "/x\n" << QByteArrayList{L('T', "t"), L('R', N(255, 'q')), L('C', "/x")};
}

void TestQuizFile::lineRules() {
    QFETCH(std::string, bytes);
    QFETCH(QByteArrayList, lines);
    // Every block size: lines that straddle blocks, a CR or LF at a block's
    // first or last byte.
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{254}, std::size_t{255},
                              std::size_t{256}, std::size_t{65536}}) {
        // Every block size must give the same lines, so no rule may depend on where a block
        // boundary falls.
        QCOMPARE(Lines(bytes, block), lines);
        // The quick count of the examination agrees with the lines.
        QuizLineReader r(bytes, block);
        // Empty body: Next runs until the title has been read, or to the end when there is none,
        // which is where the quick count starts.
        while (r.Next() && r.LineKind() != QuizLineReader::Kind::Title) {
        }
        QuizLineReader::RecordTally tally;
        r.CountRemainingRecords(tally);
        // Only R lines after the title are counted; e.g. the 511-byte case counts two.
        QCOMPARE(tally.Records, int64_t(std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l[0] == 'R'; })));
        // After the count LineNumber covers every line, comments and split pieces included, and
        // the reader is at its end.
        QCOMPARE(r.LineNumber(), int64_t(lines.size()));
        QVERIFY(!r.Next());
    }
}

void TestQuizFile::quickCountMatchesLineByLine() {
    // Lines of every length up to 600 bytes, CRs at their start, middle and
    // end, comments among them: lines meet every position of the 64-byte
    // scan and of the read blocks.
    std::string text = "title\n";
    for (int i = 0; i < 1500; ++i) {
        // Lengths run i*7 % 601, from 0 to 600; e.g. i = 5 gives 35 'f's, which the next line
        // turns into a comment.
        std::string line(static_cast<std::size_t>(i * 7 % 601), static_cast<char>('a' + i % 26));
        if (i % 5 == 0 && !line.empty()) line[0] = '/';
        if (i % 3 == 0) line.insert(line.size() / 2, "\r");
        if (i % 11 == 0) line.insert(0, "\r");
        text += line + (i % 2 ? "\r\n" : "\n");
    }
    for (std::size_t block : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{300},
                              std::size_t{4096}}) {
        QuizLineReader slow(text, block);
        int64_t records = 0, groupStart = 0;
        // groupStart keeps the file line of the 1st, 7th, 13th … record line, so it ends at the
        // start of the last group of six.
        while (slow.Next())
            if (slow.LineKind() == QuizLineReader::Kind::Record && records++ % 6 == 0) groupStart = slow.FileLine();
        QuizLineReader quick(text, block);
        // The first Next reads the title, leaving the quick reader where the slow one met its
        // first record line.
        QVERIFY(quick.Next());
        QuizLineReader::RecordTally tally;
        quick.CountRemainingRecords(tally);
        QCOMPARE(tally.Records, records);
        QCOMPARE(tally.GroupStartLine, groupStart);
        QCOMPARE(quick.LineNumber(), slow.LineNumber());
    }
}

void TestQuizFile::fileLineNumbers() {
    // The editor's line numbers, also after a line split at 255 bytes.
    const std::string text = "t\n" + N(300, 'a') + "\r\nb\n";
    QuizLineReader r(text, 5);
    QVector<int64_t> numbers, fileLines;
    while (r.Next()) {
        numbers << r.LineNumber();
        fileLines << r.FileLine();
    }
    QCOMPARE(numbers, (QVector<int64_t>{1, 2, 3, 4}));
    QCOMPARE(fileLines, (QVector<int64_t>{1, 2, 2, 3}));
}

void TestQuizFile::examine_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("title");   // UTF-8 display title, empty when rejected
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("reason");  // start of the English reason

    const std::string ex = ExampleQuizFile();
    // The display title is the title line with the question count appended in full-width brackets.
    const QString exTitle = QStringLiteral("日本の地理（2問）");
    const std::string noFinalLf = ex.substr(0, ex.size() - 1);
    QTest::newRow("example") << ex << exTitle << 2 << QString();
    QTest::newRow("example CR LF") << Replace(ex, "\n", "\r\n") << exTitle << 2 << QString();
    QTest::newRow("example without final line feed") << noFinalLf << exTitle << 2 << QString();
    QTest::newRow("example CR LF without final line end")
        << Replace(noFinalLf, "\n", "\r\n") << exTitle << 2 << QString();
    QTest::newRow("comments and empty lines anywhere")
        << "\n\n//a\n" + Replace(Replace(ex, Cp932("富士山\n"), Cp932("富士山\n//c\n\n")), Cp932("北上川\n"), Cp932("北上川\n\n//end\n"))
        << exTitle << 2 << QString();
    // Nothing after the 0x1A is examined: not the NUL and 0xFF bytes, nor six more record lines.
    QTest::newRow("0x1A then anything") << ex + "\x1a" + Cp932("余分な問題\n") + std::string("\0\xff\n", 3) + "x\nx\nx\nx\nx\nx\n"
                                        << exTitle << 2 << QString();
    // Leading and trailing blanks, half- and full-width, stay in the title.
    QTest::newRow("title with blanks kept")
        << Replace(ex, Cp932("日本の地理\n"), Cp932(" 日本の地理　\n")) << QStringLiteral(" 日本の地理　（2問）") << 2 << QString();
    // Only an ASCII slash makes a comment; the full-width one starts a title.
    QTest::newRow("full-width slash title")
        << Replace(ex, Cp932("日本の地理\n"), Cp932("／地理\n")) << QStringLiteral("／地理（2問）") << 2 << QString();
    // A title line starting with a slash is a comment, so the next line becomes the title.
    QTest::newRow("slash title skipped")
        << Replace(ex, Cp932("日本の地理\n"), Cp932("/日本の地理\n本当の題\n")) << QStringLiteral("本当の題（2問）") << 2
        << QString();
    // The title is cut at 255 bytes, and its 45-byte rest plus q, a, b, c, d make six record
    // lines: one question.
    QTest::newRow("300-byte title: the rest is a record line")
        << N(300, 't') + "\n" + "q\na\nb\nc\nd\n" << QString::fromStdString(N(255, 't') + "（1問）") << 1 << QString();
    // 255 q's fill a line, the LF then ends an empty comment line, and a to e complete six
    // records.
    QTest::newRow("255-byte question counts once")
        << "t\n" + N(255, 'q') + "\na\nb\nc\nd\ne\n" << QStringLiteral("t（1問）") << 1 << QString();
    // The 256th q spills into a second record line, and with a to d that is again six.
    QTest::newRow("256-byte question counts twice")
        << "t\n" + N(256, 'q') + "\na\nb\nc\nd\n" << QStringLiteral("t（1問）") << 1 << QString();
    // Lines holding a single NUL are records, not empty lines: six of them, one question.
    QTest::newRow("NUL bytes are text") << std::string("t\n\0\n\0\n\0\n\0\n\0\n\0\n", 14) << QStringLiteral("t（1問）") << 1
                                       << QString();

    // The line named is where the incomplete group of six begins; text without a final line feed
    // still counts as a record line.
    QTest::newRow("6N+1, last without line feed")
        << ex + Cp932("余分") << QString() << 0 << QStringLiteral("line 17: 13 record lines, not a multiple of 6");
    // A line of one space is a record, not a comment, so swapping a comment for it makes a
    // thirteenth record line.
    QTest::newRow("blank line between records")
        << Replace(ex, Cp932("//第2問\n"), " \n") << QString() << 0 << QStringLiteral("line 16: 13 record lines, not a multiple of 6");
    QTest::newRow("a missing answer")
        << Replace(ex, Cp932("利根川\n"), "") << QString() << 0 << QStringLiteral("line 11: 11 record lines, not a multiple of 6");
    QTest::newRow("empty file") << std::string() << QString() << 0 << QStringLiteral("the file is empty");
    QTest::newRow("only CRs and 0x1A") << std::string("\r\r\x1a" "abc") << QString() << 0 << QStringLiteral("the file is empty");
    QTest::newRow("comments only") << std::string("//a\n\n/b\n") << QString() << 0 << QStringLiteral("no title line");
    QTest::newRow("title only") << std::string("\ntitle\n//c\n") << QString() << 0
                                << QStringLiteral("line 2: title line but no question lines");
    // The ELF line is the title and the PNG line the single record; the 0x1A after its CR LF ends
    // the text.
    QTest::newRow("binary") << std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n\x89PNG\r\n\x1a\n", 19) << QString() << 0
                            << QStringLiteral("line 2: 1 record line, not a multiple of 6");
}

void TestQuizFile::examine() {
    QFETCH(std::string, bytes);
    QFETCH(QString, title);
    QFETCH(int, count);
    QFETCH(QString, reason);
    WriteBytes(Path("q.txt"), bytes);
    QuizFileProblem problem;
    // Seeded so a successful examination is seen to clear Reason rather than leave it.
    problem.Reason = "stale";
    const QuizFileData info = ReadQuizFileInfo(Path("q.txt"), &problem);
    QCOMPARE(info.QuizCount, count);
    QCOMPARE(QString::fromStdString(Cp932ToUtf8(info.Title)), title);
    if (count > 0) {
        QVERIFY(problem.Reason.empty());
        QVERIFY(problem.ReasonJa.empty());
    } else {
        QVERIFY2(QString::fromStdString(problem.Reason).startsWith(reason), problem.Reason.c_str());
        QVERIFY(!problem.ReasonJa.empty());
        // When a line is known, the Japanese reason opens with the same number followed by 行目.
        if (problem.Line > 0) QVERIFY(QString::fromStdString(problem.ReasonJa).startsWith(QString::number(problem.Line) + "行目"));
    }
}

void TestQuizFile::rejectedFiles_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("reasonJa");   // the common cases in Japanese, without the system's English
    QTest::newRow("missing") << "missing" << "cannot open: No such file or directory" << "ファイルが見つかりません";
    QTest::newRow("a file taken for a folder") << "notdir" << "cannot open: Not a directory" << "ファイルが見つかりません";
    QTest::newRow("folder") << "folder" << "not a regular file (folder)" << "ファイルではなくフォルダです";
    QTest::newRow("FIFO without a writer") << "fifo" << "not a regular file (FIFO)"
                                           << "普通のファイルではありません（名前付きパイプです）";
    QTest::newRow("/dev/zero") << "/dev/zero" << "not a regular file (device)" << "普通のファイルではありません（デバイスです）";
    QTest::newRow("unreadable") << "/proc/self/mem" << "line 1: read error: Input/output error"
                                << "1行目：ファイルを読み込めません（ディスクや装置から読み出せません）";
    QTest::newRow("empty path") << "" << "no file name given" << "ファイル名がありません";
    QTest::newRow("NUL in path") << "nul" << "the file name holds a NUL byte" << "ファイル名に使えない文字（NUL）が含まれています";
    QTest::newRow("uncommon failure: name too long") << "long" << "cannot open: File name too long"
                                                     << "ファイルを開けません（File name too long）";
}

void TestQuizFile::rejectedFiles() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QFETCH(QString, reasonJa);
    std::string path;
    if (what == "missing") path = Path("no such file.txt");
    if (what == "notdir") {
        WriteBytes(Path("plain.txt"), ExampleQuizFile());
        // A path that goes through a regular file as if it were a folder fails with ENOTDIR.
        path = Path("plain.txt/q.txt");
    }
    if (what == "/proc/self/mem") path = "/proc/self/mem";   // a regular file whose first byte cannot be read
    // A 300-byte name is over the usual 255-byte limit for one name, so open fails with an error
    // that has no Japanese wording of its own.
    if (what == "long") path = Path(QString(300, QLatin1Char('n')));
    if (what == "folder") {
        ::mkdir(Path("sub").c_str(), 0755);
        path = Path("sub");
    }
    if (what == "fifo") {
        ::mkfifo(Path("pipe").c_str(), 0644);
        path = Path("pipe");
    }
    if (what == "/dev/zero") path = "/dev/zero";
    // Two extra bytes, a NUL and x, give a std::string that a C call would see cut short.
    if (what == "nul") path = Path("q.txt") + std::string("\0x", 2);
    // Each returns at once: nothing is read from a FIFO or a device.
    QuizFileProblem problem;
    const QuizFileData info = ReadQuizFileInfo(path, &problem);
    QCOMPARE(info.QuizCount, 0);
    QVERIFY(info.Title.empty());
    QCOMPARE(QString::fromStdString(problem.Reason), reason);
    QCOMPARE(QString::fromStdString(problem.ReasonJa), reasonJa);
    QuizRecord rec;
    // The record reader refuses every one of these paths as well.
    QVERIFY(!ReadQuizRecord(path, 1, rec));
}

void TestQuizFile::unreadableFile() {
    if (::geteuid() == 0) QSKIP("running as root: permissions do not stop root from reading");
    WriteBytes(Path("locked.txt"), ExampleQuizFile());
    ::chmod(Path("locked.txt").c_str(), 0);
    QuizFileProblem problem;
    QCOMPARE(ReadQuizFileInfo(Path("locked.txt"), &problem).QuizCount, 0);
    QCOMPARE(QString::fromStdString(problem.Reason), QStringLiteral("cannot open: Permission denied"));
    QCOMPARE(QString::fromStdString(problem.ReasonJa), QStringLiteral("ファイルを読む権限がありません"));
}

void TestQuizFile::japanesePathWithSpaces() {
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("問題 フォルダ")));
    WriteBytes(Path("問題 フォルダ/地理 の 問題.txt"), ExampleQuizFile());
    const QuizFileData info = ReadQuizFileInfo(Path("問題 フォルダ/地理 の 問題.txt"));
    QCOMPARE(info.QuizCount, 2);
    QuizRecord rec;
    QVERIFY(ReadQuizRecord(Path("問題 フォルダ/地理 の 問題.txt"), 2, rec));
    QCOMPARE(rec.Question, Cp932("日本でいちばん長い川は？"));
}

// The file named is the file read, whatever code page 932 would make of its
// name; its look-alike, when present, is never touched.
void TestQuizFile::openedExactlyAsNamed_data() { AddLookAlikeRows(); }

void TestQuizFile::openedExactlyAsNamed() {
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, otherPresent);
    QTemporaryDir dir;
    const std::string path = dir.filePath(name).toStdString();
    const std::string otherPath = dir.filePath(other).toStdString();
    // The chosen file gets its own title so it can be told apart from the look-alike, whose
    // content holds one question under another title.
    WriteBytes(path, Replace(ExampleQuizFile(), Cp932("日本の地理"), Cp932("選んだ方")));
    if (otherPresent) WriteBytes(otherPath, Cp932("似た名前の方\n問\n正\n誤\n誤\n誤\n誤\n"));
    const QuizFileData info = ReadQuizFileInfo(path);
    QCOMPARE(QString::fromStdString(Cp932ToUtf8(info.Title)), QStringLiteral("選んだ方（2問）"));
    QuizRecord rec;
    // Only the chosen file has a second question.
    QVERIFY(ReadQuizRecord(path, 2, rec));
    QCOMPARE(rec.Question, Cp932("日本でいちばん長い川は？"));
}

void TestQuizFile::hugeSingleLine() {
    // 64 MiB without one line feed, as a sparse file of NUL bytes: split
    // into 255-byte lines, the first the title.
    const std::string path = Path("huge.bin");
    // 64 MiB is 67108864 bytes: 263172 full 255-byte lines plus 4 bytes, so 263173 lines and
    // 263172 record lines after the title.
    const off_t size = 64 * 1024 * 1024;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    // ftruncate on the empty file makes a sparse run of NUL bytes, and lines of NULs are record
    // lines.
    QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
    const int64_t lines = (size + 254) / 255;
    const int64_t records = lines - 1;
    const QuizFileData info = ReadQuizFileInfo(Path("huge.bin"));
    // 263172 is 6 × 43862, so this size already yields 43862 questions; the zero branch is for
    // sizes where the records do not divide by six.
    QCOMPARE(int64_t{info.QuizCount}, records % 6 == 0 ? records / 6 : 0);
    // One byte more or less until the record lines make whole questions.
    const off_t fitting = (1 + 6 * (records / 6)) * 255;
    QCOMPARE(::truncate(path.c_str(), fitting), 0);
    QCOMPARE(int64_t{ReadQuizFileInfo(Path("huge.bin")).QuizCount}, records / 6);
    ::unlink(path.c_str());
}

void TestQuizFile::readRecord_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("expected");   // question then answers; empty: false

    const std::string ex = ExampleQuizFile();
    const QStringList q1{"日本でいちばん高い山は？", "富士山", "北岳", "奥穂高岳", "間ノ岳", "槍ヶ岳"};
    const QStringList q2{"日本でいちばん長い川は？", "信濃川", "利根川", "石狩川", "天塩川", "北上川"};
    QTest::newRow("first") << ex << 1 << q1;
    QTest::newRow("second") << ex << 2 << q2;
    QTest::newRow("CR LF, no final line end") << Replace(ex.substr(0, ex.size() - 1), "\n", "\r\n") << 2 << q2;
    QTest::newRow("comments inside a record")
        << Replace(Replace(ex, Cp932("信濃川\n"), Cp932("//メモ\n\n信濃川\n")), Cp932("石狩川\n"), Cp932("石狩川\n/x\n")) << 2
        << q2;
    // k counts from 1; 0, negatives and numbers past the last question all fail.
    QTest::newRow("past the last") << ex << 3 << QStringList{};
    QTest::newRow("zero") << ex << 0 << QStringList{};
    QTest::newRow("negative") << ex << -1 << QStringList{};
    // Cut just before 石狩川, the second record lacks its later answers and fails.
    QTest::newRow("file ends inside the record") << ex.substr(0, ex.find(Cp932("石狩川"))) << 2 << QStringList{};
    QTest::newRow("0x1A inside the record") << Replace(ex, Cp932("石狩川"), "\x1a") << 2 << QStringList{};
    // The same cut file still yields the first record, since that one is complete.
    QTest::newRow("truncated file, earlier record intact") << ex.substr(0, ex.find(Cp932("石狩川"))) << 1 << q1;
}

void TestQuizFile::readRecord() {
    QFETCH(std::string, bytes);
    QFETCH(int, k);
    QFETCH(QStringList, expected);
    WriteBytes(Path("r.txt"), bytes);
    QuizRecord rec;
    // Seeded so a failed read is seen to leave the record untouched.
    rec.Question = "untouched";
    const bool ok = ReadQuizRecord(Path("r.txt"), k, rec);
    QCOMPARE(ok, !expected.isEmpty());
    if (!ok) {
        QCOMPARE(rec.Question, std::string("untouched"));
        return;
    }
    // Question first, then the answers in file order, each converted from code page 932 for
    // comparison.
    QStringList got{QString::fromStdString(Cp932ToUtf8(rec.Question))};
    for (const std::string& a : rec.Answers) got << QString::fromStdString(Cp932ToUtf8(a));
    QCOMPARE(got, expected);
}

void TestQuizFile::readRecordFailures() {
    QuizRecord rec;
    QVERIFY(!ReadQuizRecord(Path("gone.txt"), 1, rec));
    QVERIFY(!ReadQuizRecord("", 1, rec));
    // A folder path fails just like a missing file or an empty name.
    QVERIFY(!ReadQuizRecord(Path("."), 1, rec));
}

QTEST_GUILESS_MAIN(TestQuizFile)
#include "tst_library_quizfile.moc"
