// UTF-8 question files: the rule that tells them from code page 932 files,
// their reading as their code page 932 twins (examination, single questions,
// the line rules counted in code page 932 bytes), the refusal of characters
// code page 932 lacks, and the conversion table against iconv.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <random>
#include <sstream>

#include "CheckCommand.h"
#include "ConversionTexts.h"
#include "LibraryTestFiles.h"
#include "QuizFile.h"
#include "QuizLineReader.h"
#include "QuizTextEncoding.h"
#include "QuizTextSource.h"

Q_DECLARE_METATYPE(std::string)

namespace {

std::string N(std::size_t n, const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Every line as the reader gives it: kind letter, file line, text.
QByteArrayList LinesOf(QuizLineReader& r) {
    QByteArrayList out;
    while (r.Next()) {
        const char k = r.LineKind() == QuizLineReader::Kind::Comment ? 'C'
                       : r.LineKind() == QuizLineReader::Kind::Title ? 'T'
                                                                      : 'R';
        out << QByteArray(1, k) + QByteArray::number(qint64(r.FileLine())) + ':' +
                   QByteArray(r.Text().data(), static_cast<qsizetype>(r.Text().size()));
    }
    if (r.ReadError() != 0) out << "read error " + QByteArray::number(r.ReadError());
    return out;
}

// The two-question example, as UTF-8.
std::string ExampleUtf8() { return Cp932ToUtf8(ExampleQuizFile()); }

QStringList RecordText(const QuizRecord& rec) {
    QStringList out{QString::fromStdString(Cp932ToUtf8(rec.Question))};
    for (const std::string& a : rec.Answers) out << QString::fromStdString(Cp932ToUtf8(a));
    return out;
}

std::string Utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

const std::size_t kBlocks[] = {1, 2, 3, 4, 5, 7, 15, 16, 17, 31, 64, 255, 256, 4096, 65536};

}  // namespace

class TestLibraryUtf8 : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::string Path(const char* name) { return dir_.filePath(name).toStdString(); }

private slots:
    void detection_data();
    void detection();
    void twins_data();
    void twins();
    void refusals_data();
    void refusals();
    void cp932TestFilesStayCp932_data();
    void cp932TestFilesStayCp932();
    void everyCp932CharacterStaysCp932();
    void sampleSourcesReadAsTheSamples_data();
    void sampleSourcesReadAsTheSamples();
    void conversionMatchesIconv();
    void conversionAtEveryAlignment();
    void checkCommand();
};

void TestLibraryUtf8::detection_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<bool>("utf8");

    QTest::newRow("empty") << std::string() << false;
    QTest::newRow("byte-order mark alone") << std::string("\xEF\xBB\xBF") << true;
    QTest::newRow("byte-order mark and ASCII") << std::string("\xEF\xBB\xBFt\nq\n") << true;
    QTest::newRow("byte-order mark, then bytes that are not UTF-8") << std::string("\xEF\xBB\xBF\x82\xA0") << true;
    QTest::newRow("ASCII only") << std::string("title\r\nq\r\n") << false;
    QTest::newRow("one two-byte character") << std::string("t\n\xC2\xA7\n") << true;
    QTest::newRow("Japanese") << Utf8Of(U'あ') + "\n" << true;
    QTest::newRow("four-byte character") << std::string("\xF0\x9F\x98\x80") << true;
    QTest::newRow("code page 932 Japanese") << Cp932("日本の地理\n") << false;
    QTest::newRow("code page 932 half-width kana alone") << Cp932("ﾃ\n") << false;
    // Two half-width kana of code page 932 can form a UTF-8 character: a
    // file made of nothing else reads as UTF-8. Real files hold other
    // Japanese characters, which never form UTF-8.
    QTest::newRow("code page 932 ﾃｽ is UTF-8 ý") << Cp932("ﾃｽ") << true;
    QTest::newRow("overlong form") << std::string("t\n\xC0\xAF\n") << false;
    QTest::newRow("surrogate") << std::string("t\n\xED\xA0\x80\n") << false;
    QTest::newRow("above U+10FFFF") << std::string("t\n\xF4\x90\x80\x80\n") << false;
    QTest::newRow("character cut at the end") << Utf8Of(U'あ') + "\n" + Utf8Of(U'い').substr(0, 2) << false;
    QTest::newRow("the whole file counts, after 0x1A too")
        << Utf8Of(U'あ') + "\n\x1a" + Cp932("日本") << false;
    QTest::newRow("byte-order mark not at the start") << std::string("t\n\xEF\xBB\xBF") << true;
}

// The rule on bytes in memory and on a file gives the same answer; a file
// read through QuizTextSource reports the same kind.
void TestLibraryUtf8::detection() {
    QFETCH(std::string, bytes);
    QFETCH(bool, utf8);
    QCOMPARE(DetectQuizTextEncoding(bytes) == QuizTextEncoding::Utf8, utf8);
    for (std::size_t block : kBlocks) {
        const QuizTextReading r = ReadQuizText(bytes, block, [](QuizLineReader& reader) {
            while (reader.Next()) {
            }
        });
        QCOMPARE(r.Encoding == QuizTextEncoding::Utf8, utf8);
    }
}

void TestLibraryUtf8::twins_data() {
    QTest::addColumn<std::string>("utf8");

    const std::string ex = ExampleUtf8();
    QTest::newRow("example") << ex;
    QTest::newRow("example, CR LF") << Replace(ex, "\n", "\r\n");
    QTest::newRow("example, no final line feed") << ex.substr(0, ex.size() - 1);
    QTest::newRow("example, byte-order mark") << std::string(kUtf8Bom) + ex;
    QTest::newRow("only ASCII after a byte-order mark")
        << std::string(kUtf8Bom) + "t\r\nq\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
    // 254 bytes and a double-byte character: the cut after 255 code page
    // 932 bytes falls inside the character (its UTF-8 line has 257 bytes).
    QTest::newRow("cut inside a double-byte character")
        << "t\n" + std::string(254, 'q') + "あ\n" + "a\nb\nc\nd\n";
    QTest::newRow("cut after a double-byte character")
        << "t\n" + std::string(253, 'q') + "あい\n" + "a\nb\nc\nd\n";
    // 127 double-byte characters and one ASCII: 255 bytes in code page 932
    // (382 in UTF-8): one line, then an empty one.
    QTest::newRow("255 bytes of double-byte characters")
        << "t\n" + N(127, "あ") + "q\n" + "a\nb\nc\nd\ne\n";
    QTest::newRow("256 bytes of double-byte characters") << "t\n" + N(128, "漢") + "\na\nb\nc\nd\n";
    // Half-width kana: one byte in code page 932, three in UTF-8.
    QTest::newRow("255 half-width kana: one line") << "t\n" + N(255, "ｶ") + "\na\nb\nc\nd\ne\n";
    QTest::newRow("256 half-width kana: two lines") << "t\n" + N(256, "ﾅ") + "\na\nb\nc\nd\n";
    QTest::newRow("half-width kana answers") << std::string("ﾃｽﾄ\nｼﾂﾓﾝ\nｱ\nｲ\nｳ\nｴ\nｵ\n");
    QTest::newRow("300-byte title of double-byte characters") << N(150, "題") + "\nq\na\nb\nc\nd\n";
    QTest::newRow("rest of a long comment") << "/" + N(150, "メ") + "\nt\nq\na\nb\nc\nd\n";
    QTest::newRow("full-width slash is no comment") << std::string("t\n／q\na\nb\nc\nd\ne\n");
    QTest::newRow("0x1A ends the text; nothing after it is converted")
        << ex + "\x1a" + "😀 not shown\n" + std::string("\xC3\xA9");
    QTest::newRow("look-alike characters read as code page 932 writes them") << std::string("〜−‖—¢£¬¥‾\nq\na\nb\nc\nd\n");
    QTest::newRow("NEC and IBM rows") << std::string("①②③ⅰⅱ㈱\n髙﨑\na\nb\nc\nd\n");
    QTest::newRow("rejected: 6N+1 record lines") << ex + "余分";
    QTest::newRow("rejected: title only") << std::string("題\n//c\n");
    QTest::newRow("rejected: comments only") << std::string("//メモ\n\n");
}

// A UTF-8 file reads exactly as its code page 932 twin: the same lines at
// every block size, the same examination (title, count, reasons) and the
// same questions.
void TestLibraryUtf8::twins() {
    QFETCH(std::string, utf8);
    const std::string body = utf8.substr(0, 3) == kUtf8Bom ? utf8.substr(3) : utf8;
    // The twin: the text up to a byte 0x1A converted, whatever follows it as it is.
    const std::size_t end = std::min(body.find('\x1a'), body.size());
    const std::string twin = *Utf8ToCp932(body.substr(0, end)) + body.substr(end);

    QuizLineReader plain(twin);
    const QByteArrayList expected = LinesOf(plain);
    for (std::size_t block : kBlocks) {
        QByteArrayList got;
        ReadQuizText(utf8, block, [&](QuizLineReader& r) { got = LinesOf(r); });
        QCOMPARE(got, expected);
    }

    WriteBytes(Path("utf8.txt"), utf8);
    WriteBytes(Path("twin.txt"), twin);
    QuizFileProblem pu, pt;
    const QuizFileData u = ReadQuizFileInfo(Path("utf8.txt"), &pu);
    const QuizFileData t = ReadQuizFileInfo(Path("twin.txt"), &pt);
    QCOMPARE(u.Title, t.Title);
    QCOMPARE(u.QuizCount, t.QuizCount);
    QCOMPARE(QString::fromStdString(pu.Reason), QString::fromStdString(pt.Reason));
    QCOMPARE(QString::fromStdString(pu.ReasonJa), QString::fromStdString(pt.ReasonJa));
    QCOMPARE(pu.Line, pt.Line);
    for (int32_t k = 0; k <= t.QuizCount + 1; ++k) {
        QuizRecord ru, rt;
        const bool oku = ReadQuizRecord(Path("utf8.txt"), k, ru);
        const bool okt = ReadQuizRecord(Path("twin.txt"), k, rt);
        QCOMPARE(oku, okt);
        QCOMPARE(ru.Question, rt.Question);
        QCOMPARE(ru.Answers, rt.Answers);
    }
}

void TestLibraryUtf8::refusals_data() {
    QTest::addColumn<std::string>("utf8");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reasonJa");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("question");   // the question that holds the character, 0 when none

    const std::string ex = ExampleUtf8();
    QTest::newRow("emoji in a question")
        << Replace(ex, "日本でいちばん高い山は？", "日本でいちばん高い山は😀") << 4
        << QStringLiteral("4行目：「😀」はこのゲームでは表示できません")
        << QStringLiteral("line 4: the character 😀 (U+1F600) has no code page 932 form: the game cannot show it") << 1;
    QTest::newRow("emoji in the second question")
        << Replace(ex, "利根川", "利根川😀") << 13 << QStringLiteral("13行目：「😀」はこのゲームでは表示できません")
        << QStringLiteral("line 13: the character 😀 (U+1F600) has no code page 932 form: the game cannot show it") << 2;
    QTest::newRow("line 3 as the user sees it") << std::string("題\n問\n😀\n") << 3
                                                << QStringLiteral("3行目：「😀」はこのゲームでは表示できません")
                                                << QStringLiteral("line 3: the character 😀 (U+1F600) has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("after a byte-order mark and CR LF")
        << std::string(kUtf8Bom) + "題\r\n問\r\n正解€\r\n" << 3 << QStringLiteral("3行目：「€」はこのゲームでは表示できません")
        << QStringLiteral("line 3: the character € (U+20AC) has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("line numbers of an editor after a long line")
        << "題\n" + N(200, "長") + "\n한\n" << 3 << QStringLiteral("3行目：「한」はこのゲームでは表示できません")
        << QStringLiteral("line 3: the character 한 (U+D55C) has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("in a comment line too") << std::string("//メモ 😀\n題\n") << 1
                                           << QStringLiteral("1行目：「😀」はこのゲームでは表示できません")
                                           << QStringLiteral("line 1: the character 😀 (U+1F600) has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("invisible: no-break space") << std::string("題\n富士\xC2\xA0山\n") << 2
                                               << QStringLiteral("2行目：目に見えない文字（U+00A0）はこのゲームでは表示できません")
                                               << QStringLiteral("line 2: the invisible character U+00A0 has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("invisible: a byte-order mark inside") << std::string("題\n\xEF\xBB\xBF問\n") << 2
                                                         << QStringLiteral("2行目：目に見えない文字（U+FEFF）はこのゲームでは表示できません")
                                                         << QStringLiteral("line 2: the invisible character U+FEFF has no code page 932 form: the game cannot show it") << 0;
    QTest::newRow("malformed after a byte-order mark")
        << std::string(kUtf8Bom) + "題\n問\n\x82\xA0\n" << 3 << QStringLiteral("3行目：UTF-8として読めないバイト（0x82 0xA0）があります")
        << QStringLiteral("line 3: bytes that are not UTF-8 (0x82 0xA0) in a UTF-8 text") << 0;
    QTest::newRow("cut at the end after a byte-order mark")
        << std::string(kUtf8Bom) + "題\n問\n\xE3\x81" << 3 << QStringLiteral("3行目：UTF-8として読めないバイト（0xE3 0x81）があります")
        << QStringLiteral("line 3: bytes that are not UTF-8 (0xE3 0x81) in a UTF-8 text") << 0;
}

void TestLibraryUtf8::refusals() {
    QFETCH(std::string, utf8);
    QFETCH(int, line);
    QFETCH(QString, reasonJa);
    QFETCH(QString, reason);
    QFETCH(int, question);
    WriteBytes(Path("refused.txt"), utf8);
    QuizFileProblem problem;
    const QuizFileData info = ReadQuizFileInfo(Path("refused.txt"), &problem);
    QCOMPARE(info.QuizCount, 0);
    QVERIFY(info.Title.empty());
    QCOMPARE(problem.Line, line);
    QCOMPARE(QString::fromStdString(problem.ReasonJa), reasonJa);
    QCOMPARE(QString::fromStdString(problem.Reason), reason);
    if (question > 0) {
        // The battle's reading of the question refuses it too.
        QuizRecord rec;
        rec.Question = "untouched";
        QVERIFY(!ReadQuizRecord(Path("refused.txt"), question, rec));
        QCOMPARE(rec.Question, std::string("untouched"));
    }
    for (std::size_t block : kBlocks) {
        const QuizTextReading r = ReadQuizText(utf8, block, [](QuizLineReader& reader) {
            while (reader.Next()) {
            }
        });
        QVERIFY(r.Refused);
        QCOMPARE(r.Line, int64_t(line));
    }
}

// No code page 932 file of the suite reads as UTF-8: the samples, the fuzz
// corpus and the test files the library tests build.
void TestLibraryUtf8::cp932TestFilesStayCp932_data() {
    QTest::addColumn<std::string>("bytes");
    const QDir source(QStringLiteral(DRUBO_SOURCE_DIR));
    int files = 0;
    for (const QString& folder : {QStringLiteral("assets/samples"), QStringLiteral("library/fuzz/corpus/quizfile"),
                                  QStringLiteral("library/fuzz/corpus/quiztext")}) {
        const QDir dir(source.filePath(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            // The corpus of the text reading holds UTF-8 texts too; its code
            // page 932 ones are named so.
            if (folder.endsWith("quiztext") && !name.startsWith("cp932")) continue;
            const std::string bytes = ReadBytes(dir.filePath(name).toStdString());
            QTest::newRow(qPrintable(folder + "/" + name)) << bytes;
            // A fuzz input's first byte picks a block size; the rest is the text.
            if (folder.contains("fuzz") && !bytes.empty())
                QTest::newRow(qPrintable(folder + "/" + name + " without its first byte")) << bytes.substr(1);
            ++files;
        }
    }
    QVERIFY(files >= 10);
    const std::string ex = ExampleQuizFile();
    QTest::newRow("example") << ex;
    QTest::newRow("example CR LF") << Replace(ex, "\n", "\r\n");
    QTest::newRow("example with 0x1A and junk") << ex + "\x1a" + Cp932("余分な問題\n") + std::string("\0\xff\n", 3);
    QTest::newRow("full-width slash title") << Replace(ex, Cp932("日本の地理\n"), Cp932("／地理\n"));
    QTest::newRow("half-width kana title") << Replace(ex, Cp932("日本の地理\n"), Cp932("ﾁﾘ\n"));
    QTest::newRow("slot test file") << Cp932("似た名前の方\n問\n正\n誤\n誤\n誤\n誤\n");
    QTest::newRow("battle window file")
        << Cp932("日本の地理\n日本でいちばん高い山は？\n富士山\n北岳\n奥穂高岳\n間ノ岳\n槍ヶ岳\n");
}

void TestLibraryUtf8::cp932TestFilesStayCp932() {
    QFETCH(std::string, bytes);
    QCOMPARE(DetectQuizTextEncoding(bytes), QuizTextEncoding::Cp932);
    // And the reading through the UTF-8 path hands out the file's own bytes.
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
        QuizLineReader plain(bytes, block);
        const QByteArrayList expected = LinesOf(plain);
        QByteArrayList got;
        const QuizTextReading r = ReadQuizText(bytes, block, [&](QuizLineReader& reader) { got = LinesOf(reader); });
        QCOMPARE(r.Encoding, QuizTextEncoding::Cp932);
        QVERIFY(!r.Refused);
        QCOMPARE(got, expected);
    }
}

// Each character of code page 932, half-width kana too, on a line of its
// own between ASCII lines: never UTF-8 (no code page 932 character followed
// by a line end forms UTF-8); nor a file of all of them.
void TestLibraryUtf8::everyCp932CharacterStaysCp932() {
    int characters = 0;
    std::string all = "t\r\n";
    for (int lead = 0xA1; lead <= 0xFC; ++lead) {
        for (int trail = 0; trail <= 0xFC; ++trail) {
            std::string ch(1, static_cast<char>(lead));
            const bool single = lead <= 0xDF;
            if (!single) {
                if (trail < 0x40 || trail == 0x7F) continue;
                ch += static_cast<char>(trail);
            } else if (trail > 0) {
                break;
            }
            if (!Cp932ToUtf8Strict(ch)) continue;
            ++characters;
            QVERIFY2(DetectQuizTextEncoding("t\r\n" + ch + "\r\n") == QuizTextEncoding::Cp932, qPrintable(QString::number(lead * 256 + trail, 16)));
            all += ch + "\r\n";
        }
    }
    for (int lead = 0x81; lead <= 0x9F; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            if (trail == 0x7F || !Cp932ToUtf8Strict(ch)) continue;
            ++characters;
            QVERIFY2(DetectQuizTextEncoding("t\r\n" + ch + "\r\n") == QuizTextEncoding::Cp932, qPrintable(QString::number(lead * 256 + trail, 16)));
            all += ch + "\r\n";
        }
    QVERIFY(characters > 7000);
    QCOMPARE(DetectQuizTextEncoding(all), QuizTextEncoding::Cp932);
}

// The samples' UTF-8 sources (tools/samples) read as the delivered code page
// 932 samples: same title, count and questions.
void TestLibraryUtf8::sampleSourcesReadAsTheSamples_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"geography", "history", "science"}) QTest::newRow(name) << QString(name);
}

void TestLibraryUtf8::sampleSourcesReadAsTheSamples() {
    QFETCH(QString, name);
    const QDir source(QStringLiteral(DRUBO_SOURCE_DIR));
    const std::string utf8 = source.filePath("tools/samples/" + name + ".txt").toStdString();
    const std::string cp932 = source.filePath("assets/samples/" + name + ".txt").toStdString();
    QCOMPARE(DetectQuizTextEncoding(ReadBytes(utf8)), QuizTextEncoding::Utf8);
    const QuizFileData u = ReadQuizFileInfo(utf8);
    const QuizFileData c = ReadQuizFileInfo(cp932);
    QVERIFY(c.QuizCount >= 30);
    QCOMPARE(u.Title, c.Title);
    QCOMPARE(u.QuizCount, c.QuizCount);
    for (int32_t k = 1; k <= c.QuizCount; ++k) {
        QuizRecord ru, rc;
        QVERIFY(ReadQuizRecord(utf8, k, ru));
        QVERIFY(ReadQuizRecord(cp932, k, rc));
        QCOMPARE(RecordText(ru), RecordText(rc));
    }
}

// The quick table gives exactly what iconv gives, character by character,
// and refuses exactly what iconv refuses.
void TestLibraryUtf8::conversionMatchesIconv() {
    std::string all;
    int refused = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string ch = Utf8Of(c);
        const std::optional<std::string> want = Utf8ToCp932(ch);
        std::string got;
        Utf8Refusal why;
        const bool ok = Utf8TextToCp932(ch, got, &why);
        if (want && !want->empty()) {
            QVERIFY2(ok, qPrintable(QString::number(c, 16)));
            QCOMPARE(got, *want);
            all += ch;
        } else {
            QVERIFY2(!ok, qPrintable(QString::number(c, 16)));
            QVERIFY(!why.Malformed);
            QCOMPARE(uint(why.CodePoint), uint(c));
            QCOMPARE(why.Character, ch);
            ++refused;
        }
    }
    QVERIFY(refused > 50000);
    std::string got;
    QVERIFY(Utf8TextToCp932(all, got));
    QCOMPARE(got, *Utf8ToCp932(all));
    // Nothing beyond the Basic Multilingual Plane.
    for (char32_t c : {char32_t(0x1F600), char32_t(0x20B9F), char32_t(0xE0041), char32_t(0x10FFFF)}) {
        Utf8Refusal why;
        QVERIFY(!Utf8TextToCp932("a" + Utf8Of(c), got, &why));
        QCOMPARE(why.Offset, std::size_t{1});
        QCOMPARE(uint(why.CodePoint), uint(c));
    }
}

// Texts of mixed characters, at every offset of the quick 16-byte paths:
// the conversion and its stops agree with iconv and with the exact decoder.
void TestLibraryUtf8::conversionAtEveryAlignment() {
    std::mt19937 random(20240611);
    // Fourteen convertible pieces, then faults.
    const std::vector<std::string> pieces{"a", "\r\n", "\n", "§", "あ", "漢", "ｶ", "〜", "¥", "①", "髙", " ", "/", "\x1a",
                                          "é", "😀", "€", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81"};
    std::map<std::string, std::optional<std::string>> iconvOf;   // one character's iconv answer
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Mostly convertible pieces, now and then a fault.
            const std::size_t pick = random() % (round % 3 == 0 ? pieces.size() : 14);
            text += pieces[pick];
        }
        const bool stopAtEndOfText = round % 2 == 0;
        std::string out(text.size(), '\0');
        const Utf8ToCp932Block r = ConvertUtf8ToCp932Block(text.data(), text.size(), out.data(), stopAtEndOfText);
        // What the exact decoder says of the same text, one character at a time.
        std::size_t at = 0;
        std::string want;
        Utf8ToCp932Block::Stop why = Utf8ToCp932Block::Stop::End;
        while (at < text.size()) {
            char32_t cp;
            const int len = DecodeUtf8Character(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at, &cp);
            if (len == kUtf8Cut) {
                why = Utf8ToCp932Block::Stop::Incomplete;
                break;
            }
            if (len == 0) {
                why = Utf8ToCp932Block::Stop::Malformed;
                break;
            }
            const std::string ch = text.substr(at, static_cast<std::size_t>(len));
            if (!iconvOf.count(ch)) iconvOf[ch] = Utf8ToCp932(ch);
            const std::optional<std::string>& c = iconvOf[ch];
            if (!c || c->empty() || cp >= 0x10000) {
                why = Utf8ToCp932Block::Stop::Unconvertible;
                break;
            }
            want += *c;
            at += static_cast<std::size_t>(len);
            if (cp == 0x1A && stopAtEndOfText) {
                why = Utf8ToCp932Block::Stop::EndOfText;
                break;
            }
        }
        QCOMPARE(int(r.Why), int(why));
        QCOMPARE(r.Read, at);
        QCOMPARE(out.substr(0, r.Written), want);
    }
}

void TestLibraryUtf8::checkCommand() {
    WriteBytes(Path("utf8 example.txt"), std::string(kUtf8Bom) + ExampleUtf8());
    WriteBytes(Path("emoji.txt"), "題\n問\n😀\n");
    std::ostringstream out, err;
    QCOMPARE(RunCheckCommand({"--check", Path("utf8 example.txt"), Path("emoji.txt")}, out, err), 1);
    QCOMPARE(QString::fromStdString(out.str()),
             QString::fromStdString(Path("utf8 example.txt")) + QStringLiteral("\t日本の地理（2問）\n") +
                 QString::fromStdString(Path("emoji.txt")) +
                 QStringLiteral("\trejected: line 3: the character 😀 (U+1F600) has no code page 932 form: the game cannot show it\n"));
    // `--check --help` states the rule that tells UTF-8 files from code page
    // 932 files.
    std::ostringstream help, none;
    QCOMPARE(RunCheckCommand({"--check", "--help"}, help, none), 0);
    const QString text = QString::fromStdString(help.str());
    QVERIFY2(text.contains("starts with the UTF-8 byte-order"), qPrintable(text));
    QVERIFY2(text.contains("well-formed UTF-8 with at least one"), qPrintable(text));
    QVERIFY(text.contains("--from-csv"));
}

QTEST_GUILESS_MAIN(TestLibraryUtf8)
#include "tst_library_utf8.moc"
