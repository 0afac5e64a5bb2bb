// Question files made from spreadsheets: the CSV/TSV rows, the conversion
// with its exact output bytes and its refusals by row and column, the
// atomic write, and `drubo --from-csv`.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sstream>

#include "CheckCommand.h"
#include "CsvReader.h"
#include "CsvToQuizFile.h"
#include "FromCsvCommand.h"
#include "LibraryTestFiles.h"
#include "QuizFile.h"
#include "QuizLineReader.h"

// std::string carries raw bytes through the data columns, and QTest needs it declared as a
// metatype for addColumn and QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace {

// Rows as "number:cell|cell|cell" (the cells' bytes), a fault as
// "!unclosed@2" or "!after@1" after them.
QByteArrayList Rows(const std::string& text, char separator) {
    // RowNumber counts records, not physical lines. In the line-breaks-inside-quotes row, a quoted
    // CR LF stays inside row 1 and the next record is row 2.
    CsvReader r(text, separator);
    QByteArrayList out;
    while (r.Next()) {
        QByteArrayList cells;
        for (const std::string& c : r.Cells()) cells << QByteArray::fromStdString(c);
        QByteArray row = QByteArray::number(qint64(r.RowNumber())) + ":" + cells.join('|');
        // Fault columns count from 1. In a,"b"c,d the text after the quote is in the second cell,
        // which gives !after@2.
        if (r.RowFault() == CsvReader::Fault::UnclosedQuote) row += "!unclosed@" + QByteArray::number(r.FaultColumn());
        if (r.RowFault() == CsvReader::Fault::TextAfterQuote) row += "!after@" + QByteArray::number(r.FaultColumn());
        out << row;
    }
    return out;
}

// A question file in code page 932 with CR LF from UTF-8 lines.
std::string QuizFileOf(const QStringList& lines) {
    std::string out;
    // Every line, the last included, is converted from UTF-8 to code page 932 and ends in CR LF,
    // matching the exact bytes the conversion is expected to write.
    for (const QString& l : lines) out += Cp932(l.toUtf8().constData()) + "\r\n";
    return out;
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = "問題,正解,不正解1,不正解2,不正解3,不正解4\r\n";
const std::string kFuji = "日本でいちばん高い山は？,富士山,北岳,奥穂高岳,間ノ岳,槍ヶ岳\r\n";
const std::string kShinano = "日本でいちばん長い川は？,信濃川,利根川,石狩川,天塩川,北上川\r\n";
// Each question block in an expected file is an empty line followed by the six cells in column
// order: the question, the answer, then the four wrong answers.
const QStringList kFujiLines{"", "日本でいちばん高い山は？", "富士山", "北岳", "奥穂高岳", "間ノ岳", "槍ヶ岳"};
const QStringList kShinanoLines{"", "日本でいちばん長い川は？", "信濃川", "利根川", "石狩川", "天塩川", "北上川"};

// 漢 is two bytes in code page 932. Kanji(127) plus one ASCII letter is therefore 255 bytes, the
// largest line accepted, and Kanji(128) is 256, the first refused.
std::string Kanji(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "漢";
    return s;
}

int failingRenameErrno = 0;
// A rename that always fails with EXDEV. It also records the errno so the test can tell this
// function was the one called.
int FailingRename(const char*, const char*) {
    errno = EXDEV;
    failingRenameErrno = EXDEV;
    return -1;
}

}  // namespace

// The data-driven slots run one row at a time. fileNames and writesAtomically use fixed cases, and
// writesAtomically's steps depend on each other's files.
class TestLibraryCsv : public QObject {
    Q_OBJECT

private:
    // Used by writesAtomically only; command makes a fresh folder for each row.
    QTemporaryDir dir_;
    std::string Path(const QString& name) { return dir_.filePath(name).toStdString(); }

private slots:
    void rows_data();
    void rows();
    void convert_data();
    void convert();
    void refusals_data();
    void refusals();
    void titles_data();
    void titles();
    void fileNames();
    void writesAtomically();
    void command_data();
    void command();
};

void TestLibraryCsv::rows_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QByteArrayList>("rows");

    QTest::newRow("CR LF") << std::string("a,b\r\nc,d\r\n") << "," << QByteArrayList{"1:a|b", "2:c|d"};
    QTest::newRow("LF, no final line break") << std::string("a,b\nc,d") << "," << QByteArrayList{"1:a|b", "2:c|d"};
    // A lone CR also ends a row, as LF and CR LF do.
    QTest::newRow("CR alone") << std::string("a,b\rc,d\r") << "," << QByteArrayList{"1:a|b", "2:c|d"};
    // A separator at the end of a line adds one empty cell, so ,a,, gives four cells.
    QTest::newRow("empty cells and a separator at the end")
        << std::string(",a,,\n,\n") << "," << QByteArrayList{"1:|a||", "2:|"};
    QTest::newRow("a separator at the very end") << std::string("a,") << "," << QByteArrayList{"1:a|"};
    // An empty line is still a row, with one empty cell, and it takes a row number.
    QTest::newRow("empty line") << std::string("a\n\nb\n") << "," << QByteArrayList{"1:a", "2:", "3:b"};
    QTest::newRow("quoted comma and doubled quotes")
        << std::string("\"a,b\",\"say \"\"hi\"\"\",\"\"\n") << "," << QByteArrayList{"1:a,b|say \"hi\"|"};
    QTest::newRow("line breaks inside quotes")
        << std::string("\"one\r\ntwo\",x\n\"three\nfour\"\nnext\n") << ","
        << QByteArrayList{"1:one\r\ntwo|x", "2:three\nfour", "3:next"};
    QTest::newRow("a quote inside an unquoted cell is a character")
        << std::string("5\"2,x\n") << "," << QByteArrayList{"1:5\"2|x"};
    // The text after the closing quote is kept in the cell (bc), and the row is marked with the
    // fault rather than dropped.
    QTest::newRow("text after the closing quote")
        << std::string("a,\"b\"c,d\n") << "," << QByteArrayList{"1:a|bc|d!after@2"};
    // An unclosed quote takes every following byte, line breaks included, into that cell up to the
    // end of input.
    QTest::newRow("unclosed quote runs to the end")
        << std::string("a,b\n\"c,d\ne\n") << "," << QByteArrayList{"1:a|b", "2:c,d\ne\n!unclosed@1"};
    // With a tab separator, commas are ordinary characters, and a quoted cell can hold a tab.
    QTest::newRow("tabs, commas as they are")
        << std::string("a,b\tc\t\"d\te\"\n") << "\t" << QByteArrayList{"1:a,b|c|d\te"};
    // 表 and ソ end in 0x5C, a backslash in ASCII.
    QTest::newRow("code page 932 bytes pass through")
        << Cp932("表,\"ソ\"\n") << "," << QByteArrayList{"1:" + QByteArray::fromStdString(Cp932("表|ソ"))};
}

void TestLibraryCsv::rows() {
    QFETCH(std::string, text);
    QFETCH(QString, separator);
    QFETCH(QByteArrayList, rows);
    // The separator column holds one character, and its first Latin-1 byte is passed to the
    // reader.
    QCOMPARE(Rows(text, separator.toLatin1()[0]), rows);
}

void TestLibraryCsv::convert_data() {
    QTest::addColumn<std::string>("csv");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<std::string>("quizFile");   // exact bytes
    QTest::addColumn<bool>("header");

    // The expected file for two questions: the title 地理 passed to the conversion, then both
    // question blocks.
    const QStringList two = QStringList{"地理"} + kFujiLines + kShinanoLines;
    QTest::newRow("UTF-8 with byte-order mark and header, CR LF")
        << kBom + kHeader + kFuji + kShinano << "," << QuizFileOf(two) << true;
    QTest::newRow("UTF-8 without byte-order mark, no header, LF")
        << Replace(kFuji + kShinano, "\r\n", "\n") << "," << QuizFileOf(two) << false;
    QTest::newRow("code page 932 with header") << Cp932((kHeader + kFuji + kShinano).c_str()) << ","
                                               << QuizFileOf(two) << true;
    // substr drops the last two bytes, the final CR LF, so the input ends without a line break.
    QTest::newRow("code page 932 without final line break")
        << Cp932((kFuji + kShinano).c_str()).substr(0, Cp932((kFuji + kShinano).c_str()).size() - 2) << ","
        << QuizFileOf(two) << false;
    // The header is still recognised when its first cell is in English, in any case, with blanks
    // around it. The other cells in these header rows are arbitrary.
    QTest::newRow("header in English, any case, with blanks")
        << " Question ,answer,w1,w2,w3,w4\n" + kFuji << "," << QuizFileOf(QStringList{"地理"} + kFujiLines) << true;
    QTest::newRow("header with a full-width blank") << "　問題文,A,B,C,D,E\n" + kFuji << ","
                                                    << QuizFileOf(QStringList{"地理"} + kFujiLines) << true;
    // Empty rows before the header do not stop it being recognised.
    QTest::newRow("a header after empty rows") << ",,,,,\r\n\r\n" + kHeader + kFuji << ","
                                               << QuizFileOf(QStringList{"地理"} + kFujiLines) << true;
    QTest::newRow("empty rows skipped anywhere")
        << kFuji + ",,,,,\r\n\r\n,,,,,,,,\r\n" + kShinano + "\r\n" << "," << QuizFileOf(two) << false;
    QTest::newRow("quoting: commas, doubled quotes, quoted header")
        << std::string("\"問題\",\"正解\",c,d,e,f\r\n\"1,000 と 2,000 の和は？\",\"3,000\",\"\"\"千\"\"\",2000,1000,0\r\n") << ","
        << QuizFileOf({"地理", "", "1,000 と 2,000 の和は？", "3,000", "\"千\"", "2000", "1000", "0"}) << true;
    // Empty cells past column F are accepted; text there is refused, as the something-past-F
    // refusal shows.
    QTest::newRow("empty columns past F")
        << Replace(kFuji, "\r\n", ",,,\r\n") << "," << QuizFileOf(QStringList{"地理"} + kFujiLines) << false;
    // Data cells are written as they are, blanks and all, unlike the header's first cell, which is
    // matched with its blanks ignored.
    QTest::newRow("blanks, a leading blank and a full-width slash kept")
        << std::string(" 空白で始まる,／,  ,a b,x,y\n") << ","
        << QuizFileOf({"地理", "", " 空白で始まる", "／", "  ", "a b", "x", "y"}) << false;
    QTest::newRow("half-width kana are single bytes") << std::string("ｶﾀｶﾅ?,ｱ,ｲ,ｳ,ｴ,ｵ\n") << ","
                                                     << QuizFileOf({"地理", "", "ｶﾀｶﾅ?", "ｱ", "ｲ", "ｳ", "ｴ", "ｵ"}) << false;
    // 127 × 2 + 1 = 255 bytes, exactly at the limit; the over-255 refusal uses 128 kanji, which is
    // 256 bytes.
    QTest::newRow("255 code page 932 bytes fit")
        << Kanji(127) + "a,b,c,d,e,f\n" << "," << QuizFileOf({"地理", "", QString::fromStdString(Kanji(127)) + "a", "b", "c", "d", "e", "f"})
        << false;
    // 〜 and − are written as ～ and －, the characters code page 932 gives back for them.
    QTest::newRow("look-alike characters as code page 932 writes them")
        << std::string("1〜3の和は？,6,5,4,3,−1\n") << "," << QuizFileOf({"地理", "", "1～3の和は？", "6", "5", "4", "3", "－1"})
        << false;
    QTest::newRow("TSV") << Replace(kHeader + kFuji, ",", "\t") << "\t" << QuizFileOf(QStringList{"地理"} + kFujiLines)
                         << true;
    QTest::newRow("TSV keeps commas") << std::string("a,b\tc\td\te\tf\tg\n") << "\t"
                                      << QuizFileOf({"地理", "", "a,b", "c", "d", "e", "f", "g"}) << false;
}

void TestLibraryCsv::convert() {
    QFETCH(std::string, csv);
    QFETCH(QString, separator);
    QFETCH(std::string, quizFile);
    QFETCH(bool, header);
    // The title is given in UTF-8 and comes out in code page 932 as the file's first line.
    const CsvConversion c = ConvertCsvToQuizFile(csv, separator.toLatin1()[0], "地理");
    QStringList problems;
    for (const CsvProblem& p : c.Problems) problems << QString::fromStdString(p.Text);
    // Compared as a list, so any unexpected problem shows its text in the failure.
    QCOMPARE(problems, QStringList());
    QCOMPARE(c.QuizFile, quizFile);
    QCOMPARE(c.HeaderSkipped, header);
    // The program's own check reads it as written.
    QuizLineReader reader(c.QuizFile);
    const QuizFileData data = ExamineQuizLines(reader);
    QVERIFY(data.QuizCount > 0);
    QCOMPARE(data.QuizCount, c.QuizCount);
    QCOMPARE(QString::fromStdString(c.DisplayTitle), QString::fromStdString(Cp932ToUtf8(data.Title)));
    QCOMPARE(QString::fromStdString(c.DisplayTitle), QStringLiteral("地理（%1問）").arg(c.QuizCount));
}

void TestLibraryCsv::refusals_data() {
    QTest::addColumn<std::string>("csv");
    QTest::addColumn<QStringList>("problems");

    // Rows are numbered as a spreadsheet shows them, with the header as row 1, so the Fuji row
    // with its empty answer is row 2. Columns are named by letter and heading.
    QTest::newRow("empty cell") << kHeader + Replace(kFuji, "富士山", "") << QStringList{"2行目 B列（正解）：空です"};
    QTest::newRow("starts with a slash")
        << kFuji + Replace(kShinano, "北上川", "/北上川")
        << QStringList{"2行目 F列（不正解4）：「/」で始まるとコメント行になってしまいます"};
    QTest::newRow("over 255 code page 932 bytes")
        << Kanji(128) + ",b,c,d,e,f\n" << QStringList{"1行目 A列（問題）：長すぎます（256バイト、1行は255バイトまで）"};
    QTest::newRow("line break inside a cell")
        << "\"一行目\r\n二行目\",b,c,d,e,f\n" + kFuji
        << QStringList{"1行目 A列（問題）：セルの中に改行があります"};
    // The quoted line break keeps the two-line cell in row 2, so the Fuji row is 3 and the row
    // with the empty answer is 4.
    QTest::newRow("rows count as a spreadsheet counts them")
        << kHeader + "\"a\nb\",b,c,d,e,f\n" + kFuji + "q,,c,d,e,f\n"
        << QStringList{"2行目 A列（問題）：セルの中に改行があります", "4行目 B列（正解）：空です"};
    QTest::newRow("byte 0x1A") << std::string("a\x1a,b,c,d,e,f\n") << QStringList{"1行目 A列（問題）：使えない文字（0x1A）があります"};
    // Both bad cells of the row are reported, each naming its own character.
    QTest::newRow("character code page 932 lacks")
        << kFuji + "山😀,b,c,d,e,€\n"
        << QStringList{"2行目 A列（問題）：「😀」はこのゲームでは表示できません", "2行目 F列（不正解4）：「€」はこのゲームでは表示できません"};
    // The two bytes in the first cell are the UTF-8 form of U+00A0, which the message reports by
    // code point.
    QTest::newRow("invisible character") << std::string("a\xC2\xA0" "b,b,c,d,e,f\n")
                                         << QStringList{"1行目 A列（問題）：目に見えない文字（U+00A0）はこのゲームでは表示できません"};
    QTest::newRow("missing columns") << kFuji + "a,b,c,d\n" + kShinano
                                     << QStringList{"2行目：列が足りません（問題・正解・不正解1〜4の6列が必要ですが、4列です）"};
    // The two added separators leave column G empty, so only H, which holds text, is reported.
    QTest::newRow("something past F") << Replace(kFuji, "\r\n", ",,メモ\r\n")
                                      << QStringList{"1行目 H列：使わない列に文字があります（使うのはA〜F列の6列です）"};
    QTest::newRow("unclosed quote") << kFuji + "a,\"b,c,d,e,f\n" + kShinano
                                    << QStringList{"2行目 B列（正解）：「\"」が閉じられていません"};
    QTest::newRow("text after a closing quote") << kFuji + "a,\"b\"x,c,d,e,f\n"
                                                << QStringList{"2行目 B列（正解）：「\"」で囲んだ後に文字があります"};
    // Every fault is listed, not just the first. The short row 3 gets only the missing-columns
    // problem, even though its first cell starts with a slash.
    QTest::newRow("several faults, all told")
        << kHeader + ",,c,d,e,f\n/q,a,b,c,d\n" + kFuji
        << QStringList{"2行目 A列（問題）：空です", "2行目 B列（正解）：空です",
                       "3行目：列が足りません（問題・正解・不正解1〜4の6列が必要ですが、5列です）"};
    // After a UTF-8 byte-order mark the text is held to UTF-8, and a byte that cannot belong to it
    // is named in hex.
    QTest::newRow("malformed UTF-8 after a byte-order mark")
        << kBom + "a\xff,b,c,d,e,f\n" << QStringList{"1行目 A列（問題）：UTF-8として読めないバイト（0xFF）があります"};
    QTest::newRow("no rows") << std::string() << QStringList{"問題の行がありません"};
    // A header and a row of empty cells leave no question, the same as empty input.
    QTest::newRow("header only") << kBom + kHeader + ",,,,,\n" << QStringList{"問題の行がありません"};
    // The length 6 is passed because the string holds NUL bytes. It starts with the UTF-16
    // little-endian byte-order mark.
    QTest::newRow("UTF-16") << std::string("\xFF\xFEq\0,\0", 6)
                            << QStringList{"UTF-16のファイルは読めません。UTF-8かShift_JISで保存し直してください"};
}

void TestLibraryCsv::refusals() {
    QFETCH(std::string, csv);
    QFETCH(QStringList, problems);
    // Every refusal row is comma-separated, so the separator is fixed here.
    const CsvConversion c = ConvertCsvToQuizFile(csv, ',', "地理");
    QStringList got;
    for (const CsvProblem& p : c.Problems) got << QString::fromStdString(p.Text);
    QCOMPARE(got, problems);
    // Any problem leaves no file bytes and a count of 0, so nothing partial is produced.
    QVERIFY(c.QuizFile.empty());
    QCOMPARE(c.QuizCount, 0);
}

void TestLibraryCsv::titles_data() {
    QTest::addColumn<std::string>("title");
    QTest::addColumn<QString>("problem");   // empty: accepted

    QTest::newRow("Japanese") << std::string("日本の地理") << QString();
    // Blanks around a title are kept, unlike those around a header cell.
    QTest::newRow("blanks kept") << std::string(" 地理 ") << QString();
    QTest::newRow("255 bytes") << Kanji(127) + "a" << QString();
    QTest::newRow("empty") << std::string() << "タイトルが空です（--title で指定してください）";
    QTest::newRow("slash") << std::string("/地理") << "タイトルが「/」で始まるとコメント行になってしまいます";
    QTest::newRow("too long") << Kanji(128) << "タイトルが長すぎます（256バイト、1行は255バイトまで）";
    QTest::newRow("line break") << std::string("地\n理") << "タイトルに改行や制御文字があります";
    QTest::newRow("tab") << std::string("地\t理") << "タイトルに改行や制御文字があります";
    QTest::newRow("emoji") << std::string("地理😀") << "タイトルの「😀」はこのゲームでは表示できません";
    QTest::newRow("not UTF-8") << std::string("\xff.csv") << "タイトルが文字として読めません（--title で指定してください）";
}

void TestLibraryCsv::titles() {
    QFETCH(std::string, title);
    QFETCH(QString, problem);
    // The title is checked with a one-question sheet. An accepted title must be the file's first
    // line, byte for byte in code page 932, blanks included.
    const CsvConversion c = ConvertCsvToQuizFile(kFuji, ',', title);
    if (problem.isEmpty()) {
        QVERIFY(c.Problems.empty());
        QCOMPARE(c.QuizFile.substr(0, c.QuizFile.find("\r\n")), *Utf8ToCp932(title));
        return;
    }
    // A bad title gives exactly one problem, and no file is produced.
    QCOMPARE(c.Problems.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(c.Problems[0].Text), problem);
    QVERIFY(c.QuizFile.empty());
}

void TestLibraryCsv::fileNames() {
    // Only the folder and the last extension are dropped. 地理.v2.tsv keeps .v2, a dot in a folder
    // name is not an extension, and .csv alone stays whole.
    QCOMPARE(TitleFromFileName("/tmp/問題 集/日本の地理.csv"), std::string("日本の地理"));
    QCOMPARE(TitleFromFileName("地理.v2.tsv"), std::string("地理.v2"));
    QCOMPARE(TitleFromFileName("/a.b/地理"), std::string("地理"));
    QCOMPARE(TitleFromFileName(".csv"), std::string(".csv"));
    // Tabs only for a .tsv extension, in any case; a bare tsv name and any other extension are
    // read with commas.
    QCOMPARE(SeparatorForFileName("q.tsv"), '\t');
    QCOMPARE(SeparatorForFileName("Q.TSV"), '\t');
    QCOMPARE(SeparatorForFileName("q.csv"), ',');
    QCOMPARE(SeparatorForFileName("q.txt"), ',');
    QCOMPARE(SeparatorForFileName("tsv"), ',');
}

// OUT is written whole, replaced whole, or left exactly as it was; the file
// written passes `drubo --check`.
void TestLibraryCsv::writesAtomically() {
    const std::string in = Path("日本の地理.csv");
    const std::string out = Path("地理.txt");
    WriteBytes(in, kBom + kHeader + kFuji + kShinano);
    // The output already exists with other bytes, so replacing it whole can be told apart from
    // leaving it alone.
    WriteBytes(out, "old");

    // With no title given, it comes from the input's name, 日本の地理.
    CsvToQuizFileResult r = WriteQuizFileFromCsv(in, out, std::nullopt);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::Written));
    const std::string expected = QuizFileOf(QStringList{"日本の地理"} + kFujiLines + kShinanoLines);
    QCOMPARE(ReadBytes(out), expected);
    std::ostringstream check, none;
    // The written file must pass the program's own check, with the expected title and count.
    QCOMPARE(RunCheckCommand({"--check", out}, check, none), 0);
    QCOMPARE(QString::fromStdString(check.str()), QString::fromStdString(out) + QStringLiteral("\t日本の地理（2問）\n"));

    // A bad row: nothing written, the former file intact.
    const std::string bad = Path("bad.csv");
    WriteBytes(bad, kFuji + "a,b\n");
    // A given title makes no difference when rows are refused; the earlier output must stay byte
    // for byte.
    r = WriteQuizFileFromCsv(bad, out, std::string("別"));
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::Rejected));
    QCOMPARE(ReadBytes(out), expected);

    // The rename fails: the former file intact, no temporary file left.
    AtomicFileOps ops = SystemFileOps();
    // Only Rename is swapped; the other operations stay those of SystemFileOps.
    ops.Rename = &FailingRename;
    r = WriteQuizFileFromCsv(in, out, std::string("別の題"), ops);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::CannotWrite));
    QVERIFY(!r.ReasonJa.empty());
    QCOMPARE(failingRenameErrno, EXDEV);
    QCOMPARE(ReadBytes(out), expected);
    // No file whose name contains .tmp may remain in the folder after the failed rename.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).filter(".tmp").size(), 0);

    // Reading and writing the same file is refused before anything is read.
    r = WriteQuizFileFromCsv(in, in, std::nullopt);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::CannotWrite));
    QCOMPARE(QString::fromStdString(r.ReasonJa), QStringLiteral("読み込むファイルと書き出すファイルが同じです"));
    // The input's bytes are unchanged, so nothing was written over it.
    QCOMPARE(ReadBytes(in), kBom + kHeader + kFuji + kShinano);

    // A missing spreadsheet, a folder.
    r = WriteQuizFileFromCsv(Path("nothing.csv"), Path("n.txt"), std::nullopt);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::CannotRead));
    QCOMPARE(QString::fromStdString(r.ReasonJa), QStringLiteral("ファイルが見つかりません"));
    r = WriteQuizFileFromCsv(dir_.path().toStdString(), Path("n.txt"), std::nullopt);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::CannotRead));
    // A folder given as input is refused as unreadable, and the output file is not created.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("n.txt"))));

    // A .tsv is read with tabs.
    const std::string tsv = Path("表.TSV");
    // The input is in code page 932 with tabs. The upper-case .TSV still selects tabs, and the
    // title comes from the name 表.
    WriteBytes(tsv, Cp932(Replace(kFuji, ",", "\t").c_str()));
    r = WriteQuizFileFromCsv(tsv, Path("表.txt"), std::nullopt);
    QCOMPARE(int(r.Result), int(CsvToQuizFileResult::Status::Written));
    QCOMPARE(ReadBytes(Path("表.txt")), QuizFileOf(QStringList{"表"} + kFujiLines));
}

void TestLibraryCsv::command_data() {
    QTest::addColumn<QStringList>("args");   // after --from-csv; {in}, {out}, {bad}, {missing} stand for files
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");        // exact; "*" prefix: must contain the rest

    QTest::newRow("written") << QStringList{"{in}", "{out}"} << 0 << "{out}\t日本の地理（2問）\n" << "";
    QTest::newRow("title given") << QStringList{"--title", "地理の問題", "{in}", "{out}"} << 0 << "{out}\t地理の問題（2問）\n" << "";
    QTest::newRow("title after the files") << QStringList{"{in}", "{out}", "--title", "題"} << 0 << "{out}\t題（2問）\n" << "";
    // In bad.csv, row 2 has an empty answer and row 3 has only two cells. Each problem is prefixed
    // by the input's path, and a last line says the output was not written.
    QTest::newRow("bad rows") << QStringList{"{bad}", "{out}"} << 1 << ""
                              << "{bad}: 2行目 B列（正解）：空です\n"
                                 "{bad}: 3行目：列が足りません（問題・正解・不正解1〜4の6列が必要ですが、2列です）\n"
                                 "drubo: {out} は書き出していません\n";
    QTest::newRow("missing spreadsheet") << QStringList{"{missing}", "{out}"} << 1 << ""
                                         << "{missing}: ファイルが見つかりません\ndrubo: {out} は書き出していません\n";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "*--from-csv IN OUT [--title TITLE]" << "";
    QTest::newRow("no files") << QStringList{} << 2 << "" << "*drubo: --from-csv needs a spreadsheet file and a question file";
    // Usage errors give status 2, and only the start of the error message is compared.
    QTest::newRow("one file") << QStringList{"{in}"} << 2 << "" << "*drubo: --from-csv needs";
    QTest::newRow("three files") << QStringList{"{in}", "{out}", "x"} << 2 << "" << "*drubo: --from-csv needs";
    QTest::newRow("title without its text") << QStringList{"{in}", "{out}", "--title"} << 2 << "" << "*drubo: --title needs a title";
    QTest::newRow("unknown option") << QStringList{"--tilte", "x", "{in}", "{out}"} << 2 << ""
                                    << "*drubo: unknown option '--tilte' for --from-csv";
}

void TestLibraryCsv::command() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A fresh folder for each row, so out.txt exists afterwards only if this row wrote it.
    QTemporaryDir dir;
    const QString in = dir.filePath("日本の地理.csv");
    const QString bad = dir.filePath("bad.csv");
    const QString outFile = dir.filePath("out.txt");
    WriteBytes(in.toStdString(), kBom + kHeader + kFuji + kShinano);
    WriteBytes(bad.toStdString(), kHeader + "q,,c,d,e,f\nq,a\n");
    // Placeholders are replaced in the arguments and in the expected text alike, so the rows carry
    // no folder path.
    const auto fill = [&](QString s) {
        return s.replace("{missing}", dir.filePath("missing.csv")).replace("{bad}", bad).replace("{in}", in).replace("{out}", outFile);
    };
    // The argument list starts with --from-csv itself.
    std::vector<std::string> argv{"--from-csv"};
    for (const QString& a : args) argv.push_back(fill(a).toStdString());
    std::ostringstream o, e;
    QCOMPARE(RunFromCsvCommand(argv, o, e), status);
    const QString gotOut = QString::fromStdString(o.str());
    const QString gotErr = QString::fromStdString(e.str());
    if (out.startsWith('*'))
        QVERIFY2(gotOut.contains(out.mid(1)), qPrintable(gotOut));
    else
        QCOMPARE(gotOut, fill(out));
    if (err.startsWith('*'))
        QVERIFY2(gotErr.contains(err.mid(1)), qPrintable(gotErr));
    else
        QCOMPARE(gotErr, fill(err));
    // The output file exists exactly when the command succeeded, except for --help, which writes
    // nothing.
    QCOMPARE(QFile::exists(outFile), status == 0 && !args.contains("--help"));
}

QTEST_GUILESS_MAIN(TestLibraryCsv)
#include "tst_library_csv.moc"
