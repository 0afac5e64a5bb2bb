// The ten slots with a recording view, and the slot list file: its exact
// bytes, hand-edited lists, and the atomic write under failures.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "LibraryTestFiles.h"
#include "LookAlikeNames.h"
#include "QuizSlots.h"
#include "SlotListFile.h"

// Drives QuizSlots through ViewedSlots, a subclass that paints each returned SlotChange onto a
// RecordingView the way the main window does, and checks both the slot state and the recorded
// captions, totals and messages. The slot list file is checked byte by byte: the CR LF pairs of
// flag and code page 932 path that SaveSlotList and FormatSlotList write, the lenient reading of
// hand-edited lists by ParseSlotList, and reloading through LoadSlotList. WriteSlotListFile is
// also run with an AtomicFileOps table whose chosen step fails, showing that a failed save leaves
// the old list and no temporary file. Three quiz files made in initTestCase serve most tests: the
// two-question example, a three-question file and a refused one.
Q_DECLARE_METATYPE(std::string)

namespace {

// Keeps whatever the slot page last received, indexed by slot, so a test can read what the window
// would show.
class RecordingView {
public:
    QString used[kSlotCount];
    // All false at first: no slot is enabled before anything has been drawn.
    bool enabled[kSlotCount] = {};
    QString name[kSlotCount];
    QString total;
    // Every message in arrival order, so a test can count the warnings.
    QStringList messages;
    void SetUsedCaption(int i, const std::string& t) { used[i] = QString::fromStdString(t); }
    void SetUsedEnabled(int i, bool e) { enabled[i] = e; }
    void SetNameCaption(int i, const std::string& t) { name[i] = QString::fromStdString(t); }
    void SetTotalCaption(const std::string& t) { total = QString::fromStdString(t); }
    void ShowMessage(const std::string& t) { messages << QString::fromStdString(t); }
};

// The ten slots with the slot page drawn the way the main window draws it:
// after each operation, the lines of the changed slots, the total, and the
// message of a refused file.
class ViewedSlots : public QuizSlots {
public:
    // Draws into its own view when a test does not look at captions; own_ is declared before v, so
    // it is constructed first.
    ViewedSlots() : v(own_) {}
    explicit ViewedSlots(RecordingView& view) : v(view) {}

    bool LoadQuizSlot(int i, const std::string& path, bool warn, bool used) {
        // Returns only whether the file was taken, after the change has been drawn.
        return Draw(QuizSlots::LoadQuizSlot(i, path, warn, used)).Loaded;
    }
    void ClearQuizSlot(int i) { Draw(QuizSlots::ClearQuizSlot(i)); }
    void ToggleQuizUsed(int i) { Draw(QuizSlots::ToggleQuizUsed(i)); }
    void LoadSlotList(const std::string& path) { Draw(QuizSlots::LoadSlotList(path)); }

private:
    // The message is shown first, then the line of each changed slot as Line reports it, and the
    // total only when some slot changed, so an operation that changes nothing leaves the view as
    // it was.
    SlotChange Draw(SlotChange change) {
        if (!change.MessageJa.empty()) v.ShowMessage(change.MessageJa);
        for (int i : change.Changed) {
            const SlotLine line = Line(i);
            v.SetUsedCaption(i, line.UsedCaption);
            v.SetNameCaption(i, line.NameCaption);
            v.SetUsedEnabled(i, line.UsedEnabled);
        }
        if (!change.Changed.empty()) v.SetTotalCaption(TotalCaption());
        return change;
    }
    RecordingView own_;
    RecordingView& v;
};

// Opening of every refusal message; a line feed and the reason follow it.
const QString kWarn = QStringLiteral("隊長！　それは武器ではありません！！");

// One empty slot as written in the list: flag 0 and the empty-slot text in place of a path.
std::string EmptyEntry() { return std::string("0\r\n") + kEmptySlotText + "\r\n"; }

// Hidden and system entries are listed too, so a leftover temporary file of any name would show.
QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// Fails the given step of an atomic write; the rest are the real calls.
const char* g_failStep = "";
int g_failErrno = 0;
int FailOpen(const char* p, int f, mode_t m) {
    // The comma operator sets errno and returns -1, as a failing system call reports.
    if (!strcmp(g_failStep, "create")) return errno = g_failErrno, -1;
    return SystemFileOps().Open(p, f, m);
}
ssize_t FailWrite(int fd, const void* d, size_t n) {
    if (!strcmp(g_failStep, "write")) return errno = g_failErrno, -1;
    if (!strcmp(g_failStep, "short write")) {   // half, then the disk is full
        // Flips on each call: the first passes half the bytes to the real write, the next fails
        // with ENOSPC, so the writer meets a partial write before the failure.
        static bool half = false;
        half = !half;
        if (half) return SystemFileOps().Write(fd, d, n / 2);
        return errno = ENOSPC, -1;
    }
    return SystemFileOps().Write(fd, d, n);
}
int FailFsync(int fd) {
    if (!strcmp(g_failStep, "flush")) return errno = g_failErrno, -1;
    return SystemFileOps().Fsync(fd);
}
int FailClose(int fd) {
    // The real close runs even when failure is reported, so no descriptor stays open.
    const int r = SystemFileOps().Close(fd);
    if (!strcmp(g_failStep, "close")) return errno = g_failErrno, -1;
    return r;
}
int FailRename(const char* a, const char* b) {
    if (!strcmp(g_failStep, "rename")) return errno = g_failErrno, -1;
    return SystemFileOps().Rename(a, b);
}
// Fields in AtomicFileOps order: open, write, fsync, close, rename, and the real unlink, which is
// never failed.
const AtomicFileOps kFailingOps{&FailOpen, &FailWrite, &FailFsync, &FailClose, &FailRename, &::unlink};

}  // namespace

class TestQuizSlots : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::string Path(const char* name) { return dir_.filePath(name).toStdString(); }
    // A path as the slot list file spells it.
    std::string PathCp932(const char* name) { return Cp932(dir_.filePath(name).toUtf8().constData()); }
    // good_ is the example (2 questions), good3_ has 18 record lines (3 questions), bad_ has 13
    // and is refused.
    std::string good_, good3_, bad_;

private slots:
    void initTestCase();
    void firstStartWithoutList();
    void slotStates_data();
    void slotStates();
    void rejectedFileMessage();
    void chosenPathAsGiven();
    void lookAlikeNames_data();
    void lookAlikeNames();
    void unstorablePathRejected();
    void outOfRangeIndexIgnored();
    void savedBytes();
    void listRoundTripByteForByte();
    void longTitleAndPathHeldWhole();
    void staleFileDroppedSilently();
    void listPathNotCodePage932();
    void listWrittenBeforeReadsAsBefore_data();
    void listWrittenBeforeReadsAsBefore();
    void handEditedList_data();
    void handEditedList();
    void specialListFile();
    void atomicWriteFailure_data();
    void atomicWriteFailure();
    void saveReportsFailure();
    void saveIntoUnwritableFolder();
};

void TestQuizSlots::initTestCase() {
    QVERIFY(dir_.isValid());
    WriteBytes(Path("good.txt"), ExampleQuizFile());
    // Replace turns 18 x's into 18 "q" lines after the title: three questions.
    WriteBytes(Path("three.txt"), "t\n" + Replace(std::string(18, 'x'), "x", "q\n"));
    // One more record line makes 13, not a multiple of 6.
    WriteBytes(Path("bad.txt"), ExampleQuizFile() + "extra\n");
    good_ = Path("good.txt");
    good3_ = Path("three.txt");
    bad_ = Path("bad.txt");
}

void TestQuizSlots::firstStartWithoutList() {
    RecordingView v;
    ViewedSlots s(v);
    // A missing list file is a first start: every slot drawn empty, with no message.
    s.LoadSlotList(Path("no-list.ini"));
    for (int i = 0; i < kSlotCount; ++i) {
        QCOMPARE(v.used[i], QStringLiteral("未出題"));
        QCOMPARE(v.enabled[i], false);
        QCOMPARE(v.name[i], QStringLiteral("設定無し"));
        QVERIFY(!s.Slots[i].Loaded && !s.Slots[i].Used);
        QCOMPARE(s.Slots[i].Title, std::string(kEmptySlotText));
        QCOMPARE(s.Slots[i].FileName, std::string(kEmptySlotPath));
    }
    QCOMPARE(v.total, QStringLiteral("出題問題数‥‥0問"));
    QCOMPARE(s.QuizTotal, 0);
    QVERIFY(v.messages.isEmpty());
}

// Operations: "g3" valid example file (2 questions) into slot 3, "h3" valid
// file of 3 questions, "b3" rejected file with warning, "s3" rejected
// silently (as at start), "t3" toggle, "c3" clear, "n3" valid file, not used.
void TestQuizSlots::slotStates_data() {
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("slot3");      // "empty", "used", "unused"
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("messages");

    QTest::newRow("valid file") << QStringList{"g3"} << "used" << 2 << 0;
    QTest::newRow("rejected file") << QStringList{"b3"} << "empty" << 0 << 1;
    QTest::newRow("rejected file drops the old one") << QStringList{"g3", "b3"} << "empty" << 0 << 1;
    QTest::newRow("rejected silently") << QStringList{"g3", "s3"} << "empty" << 0 << 0;
    QTest::newRow("toggle off") << QStringList{"g3", "t3"} << "unused" << 0 << 0;
    QTest::newRow("toggle twice restores") << QStringList{"g3", "t3", "t3"} << "used" << 2 << 0;
    // A new file loaded as used replaces the toggled-off one, so the slot is used again with 3.
    QTest::newRow("new file makes an unused slot used") << QStringList{"g3", "t3", "h3"} << "used" << 3 << 0;
    QTest::newRow("loaded not used") << QStringList{"n3"} << "unused" << 0 << 0;
    QTest::newRow("clear") << QStringList{"g3", "c3"} << "empty" << 0 << 0;
    QTest::newRow("clear an empty slot") << QStringList{"c3"} << "empty" << 0 << 0;
    QTest::newRow("toggle an empty slot does nothing") << QStringList{"t3"} << "empty" << 0 << 0;
    // Each slot counts its own questions, even for the same file: 2 + 2.
    QTest::newRow("same file in two slots counts twice") << QStringList{"g3", "g5"} << "used" << 4 << 0;
    // g3 adds 2, h0 adds 3, n9 is loaded but unused, and t0 turns slot 0 off, leaving 2.
    QTest::newRow("total over used slots only") << QStringList{"g3", "h0", "n9", "t0"} << "used" << 2 << 0;
}

void TestQuizSlots::slotStates() {
    QFETCH(QStringList, ops);
    QFETCH(QString, slot3);
    QFETCH(int, total);
    QFETCH(int, messages);
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(Path("no-list.ini"));
    for (const QString& op : ops) {
        // The digits after the letter are the slot index, so "h0" acts on slot 0.
        const int i = op.mid(1).toInt();
        switch (op[0].toLatin1()) {
        case 'g': s.LoadQuizSlot(i, good_, true, true); break;
        case 'h': s.LoadQuizSlot(i, good3_, true, true); break;
        case 'n': s.LoadQuizSlot(i, good_, true, false); break;
        case 'b': s.LoadQuizSlot(i, bad_, true, true); break;
        // warn false is the silent load used at start: the slot empties but no message appears.
        case 's': s.LoadQuizSlot(i, bad_, false, true); break;
        case 't': s.ToggleQuizUsed(i); break;
        case 'c': s.ClearQuizSlot(i); break;
        }
    }
    const TQuizSlot& t = s.Slots[3];
    if (slot3 == "empty") {
        QVERIFY(!t.Loaded && !t.Used);
        QCOMPARE(t.QuizCount, 0);
        QCOMPARE(t.Title, std::string(kEmptySlotText));
        QCOMPARE(t.FileName, std::string(kEmptySlotPath));
        QCOMPARE(v.used[3], QStringLiteral("未出題"));
        QCOMPARE(v.name[3], QStringLiteral("設定無し"));
        QVERIFY(!v.enabled[3]);
    } else {
        QVERIFY(t.Loaded);
        QCOMPARE(t.Used, slot3 == "used");
        // Only the used caption tells a used slot from an unused one; the enabled button means the
        // slot holds a file.
        QCOMPARE(v.used[3], slot3 == "used" ? QStringLiteral("出題") : QStringLiteral("未出題"));
        QCOMPARE(v.name[3], QString::fromStdString(Cp932ToUtf8(t.Title)));
        QVERIFY(v.enabled[3]);
    }
    QCOMPARE(s.QuizTotal, total);
    QCOMPARE(v.total, QStringLiteral("出題問題数‥‥%1問").arg(total));
    QCOMPARE(v.messages.size(), messages);
}

void TestQuizSlots::rejectedFileMessage() {
    RecordingView v;
    ViewedSlots s(v);
    QVERIFY(s.LoadQuizSlot(3, good_, true, true));
    QCOMPARE(v.name[3], QStringLiteral("日本の地理（2問）"));
    QCOMPARE(s.Slots[3].FileName, good_);
    QVERIFY(!s.LoadQuizSlot(3, bad_, true, true));
    QCOMPARE(v.messages.size(), 1);
    // The reason names the file line where the incomplete question starts and how many of its six
    // lines exist.
    QCOMPARE(v.messages[0], kWarn + "\n" + QStringLiteral("17行目：問題の行が13行あり、6の倍数ではありません（ここから始まる問題は6行のうち1行しかありません）"));
}

void TestQuizSlots::chosenPathAsGiven() {
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("問題 集")));
    WriteBytes(Path("問題 集/地理.txt"), ExampleQuizFile());
    RecordingView v;
    ViewedSlots s(v);
    QVERIFY(s.LoadQuizSlot(1, Path("問題 集/地理.txt"), true, true));
    // The slot keeps the path exactly as given, UTF-8 and spaces included; only the list file
    // holds code page 932.
    QCOMPARE(s.Slots[1].FileName, Path("問題 集/地理.txt"));
    QVERIFY(s.Slots[1].Used);
    QVERIFY(s.SaveSlotList(Path("chosen.ini")).Ok);
    // Slot 0 empty, slot 1 the chosen file, the rest empty.
    std::string list = EmptyEntry() + "1\r\n" + PathCp932("問題 集/地理.txt") + "\r\n";
    for (int i = 2; i < kSlotCount; ++i) list += EmptyEntry();
    QCOMPARE(ReadBytes(Path("chosen.ini")), list);   // code page 932 in the list alone

    // Not in code page 932 at all (an emoji): refused with the character
    // named, the slot emptied.
    WriteBytes(Path("\xF0\x9F\x98\x80.txt"), ExampleQuizFile());
    QVERIFY(!s.LoadQuizSlot(1, Path("\xF0\x9F\x98\x80.txt"), true, true));
    QVERIFY(!s.Slots[1].Loaded);
    QCOMPARE(v.messages.size(), 1);
    QCOMPARE(v.messages[0], kWarn + "\n" +
                                QStringLiteral("ファイルの場所（パス）の「\U0001F600」は、問題一覧（Shift_JIS）に"
                                               "記録できない文字です。名前を変えてから選んでください"));
    // Bytes that are no text at all.
    const std::string notText = dir_.path().toStdString() + "/\xff.txt";
    WriteBytes(notText, ExampleQuizFile());
    QVERIFY(!s.LoadQuizSlot(1, notText, true, true));
    QCOMPARE(v.messages.size(), 2);
    QCOMPARE(v.messages[1], kWarn + "\n" + QStringLiteral("ファイルの場所（パス）が文字として読めないため、問題一覧に記録できません"));
}

// A name that code page 932 gives back unchanged is taken, its own file read
// and its list line read back to the same file; any other is refused with
// both characters named, whether or not its look-alike exists, and nothing
// of it reaches the list.
void TestQuizSlots::lookAlikeNames_data() { AddLookAlikeRows(); }

void TestQuizSlots::lookAlikeNames() {
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, otherPresent);
    QFETCH(bool, kept);
    QFETCH(QString, changed);
    QFETCH(QString, lookAlike);
    QTemporaryDir dir;
    const std::string path = dir.filePath(name).toStdString();
    WriteBytes(path, Replace(ExampleQuizFile(), Cp932("日本の地理"), Cp932("選んだ方")));
    if (otherPresent) WriteBytes(dir.filePath(other).toStdString(), Replace(ExampleQuizFile(), Cp932("日本の地理"), Cp932("似た名前の方")));
    const std::string list = dir.filePath("drubo.ini").toStdString();

    RecordingView v;
    ViewedSlots s(v);
    // kept says whether the name survives code page 932 unchanged; the list is saved either way.
    QCOMPARE(s.LoadQuizSlot(2, path, true, true), kept);
    QVERIFY(s.SaveSlotList(list).Ok);
    if (!kept) {
        QVERIFY(!s.Slots[2].Loaded);
        QCOMPARE(v.name[2], QStringLiteral("設定無し"));
        QCOMPARE(v.messages, QStringList{kWarn + "\n" +
                                         QStringLiteral("ファイルの場所（パス）の「%1」は、問題一覧（Shift_JIS）に記録すると"
                                                        "「%2」に変わり、別のファイルを指してしまいます。名前を変えてから選んでください")
                                             .arg(changed, lookAlike)});
        std::string empty;
        for (int i = 0; i < kSlotCount; ++i) empty += EmptyEntry();
        // A refused name leaves every slot empty in the saved list.
        QCOMPARE(ReadBytes(list), empty);
        return;
    }
    QVERIFY(v.messages.isEmpty());
    QCOMPARE(v.name[2], QStringLiteral("選んだ方（2問）"));
    QCOMPARE(s.Slots[2].FileName, path);
    // The list holds the code page 932 spelling, and reading it names the
    // same file again.
    QVERIFY(ReadBytes(list).find("1\r\n" + Cp932(path.c_str()) + "\r\n") != std::string::npos);
    RecordingView again;
    ViewedSlots back(again);
    back.LoadSlotList(list);
    // Reading the list back names the same file, not its look-alike.
    QCOMPARE(back.Slots[2].FileName, path);
    QCOMPARE(again.name[2], QStringLiteral("選んだ方（2問）"));
}

void TestQuizSlots::unstorablePathRejected() {
    // A name with a line feed would put the list out of step when written.
    WriteBytes(Path("a\nb.txt"), ExampleQuizFile());
    RecordingView v;
    ViewedSlots s(v);
    // A line feed in the path would end the list line early, so the file is refused with a
    // message.
    QVERIFY(!s.LoadQuizSlot(0, Path("a\nb.txt"), true, true));
    QVERIFY(!s.Slots[0].Loaded);
    QCOMPARE(v.messages.size(), 1);
}

void TestQuizSlots::outOfRangeIndexIgnored() {
    ViewedSlots s;
    // Indexes below 0 or from kSlotCount up are refused or ignored, and nothing is counted.
    QVERIFY(!s.LoadQuizSlot(-1, good_, true, true));
    QVERIFY(!s.LoadQuizSlot(kSlotCount, good_, true, true));
    s.ClearQuizSlot(10);
    s.ToggleQuizUsed(-1);
    QCOMPARE(s.QuizTotal, 0);
}

void TestQuizSlots::savedBytes() {
    ViewedSlots s;
    s.LoadSlotList(Path("no-list.ini"));
    s.LoadQuizSlot(0, good_, false, true);
    QVERIFY(s.SaveSlotList(Path("drubo.ini")).Ok);
    // good_ is written raw here, which matches only while the temporary folder's path reads the
    // same in code page 932, as plain ASCII does.
    std::string want = "1\r\n" + good_ + "\r\n";
    for (int i = 1; i < kSlotCount; ++i) want += EmptyEntry();
    QCOMPARE(ReadBytes(Path("drubo.ini")), want);
    // filter matches substrings, so any leftover whose name contains drubo.ini would lift the
    // count above 1.
    QCOMPARE(FilesIn(dir_.path()).filter("drubo.ini").size(), 1);   // no temporary file left
}

void TestQuizSlots::listRoundTripByteForByte() {
    // A list as it has always been written loads and is written back unchanged.
    std::string list;
    for (int i = 0; i < kSlotCount; ++i) {
        // Slots 2 and 9 are used with 2 questions each and slot 4 holds the 3-question file
        // unused, so the total is 4.
        if (i == 2) list += "1\r\n" + good_ + "\r\n";
        else if (i == 4) list += "0\r\n" + good3_ + "\r\n";
        else if (i == 9) list += "1\r\n" + good_ + "\r\n";
        else list += EmptyEntry();
    }
    WriteBytes(Path("list.ini"), list);
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(Path("list.ini"));
    QCOMPARE(s.QuizTotal, 4);
    QVERIFY(s.Slots[4].Loaded && !s.Slots[4].Used);
    QVERIFY(s.SaveSlotList(Path("list.ini")).Ok);
    // Saving must give back the same bytes, flags and CR LFs included.
    QCOMPARE(ReadBytes(Path("list.ini")), list);
    QVERIFY(v.messages.isEmpty());
}

void TestQuizSlots::longTitleAndPathHeldWhole() {
    // A path of more than 255 bytes and a title of more than 45.
    QString longDir = QStringLiteral("長い") + QString(120, QChar('d'));
    QVERIFY(QDir(dir_.path()).mkpath(longDir + "/" + longDir));
    const QString rel = longDir + "/" + longDir + "/q.txt";
    // Seven kanji (14 bytes in code page 932) and 200 T's: 214 bytes, past 45 yet within one
    // 255-byte title line.
    const std::string title = Cp932("とても長い題名") + std::string(200, 'T');
    WriteBytes(dir_.filePath(rel).toStdString(), title + "\n" + "q\na\nb\nc\nd\ne\n");
    const std::string path = dir_.filePath(rel).toStdString();
    // The path must really exceed 255 bytes in code page 932 for the test to mean anything.
    QVERIFY(Cp932(path.c_str()).size() > 255);
    ViewedSlots s;
    QVERIFY(s.LoadQuizSlot(6, path, false, true));
    QCOMPARE(s.Slots[6].FileName, path);
    // The title is held whole, with the count appended.
    QCOMPARE(s.Slots[6].Title, title + Cp932("（1問）"));
    QVERIFY(s.SaveSlotList(Path("long.ini")).Ok);
    // A plain QuizSlots reads the list back without any view.
    QuizSlots back;
    back.LoadSlotList(Path("long.ini"));
    QCOMPARE(back.Slots[6].FileName, path);
    QVERIFY(back.Slots[6].Used);
}

void TestQuizSlots::staleFileDroppedSilently() {
    WriteBytes(Path("stale.txt"), ExampleQuizFile());
    std::string list = "1\r\n" + PathCp932("stale.txt") + "\r\n";
    for (int i = 1; i < kSlotCount; ++i) list += EmptyEntry();
    WriteBytes(Path("stale.ini"), list);
    // The file breaks after the list names it, as if edited between runs.
    WriteBytes(Path("stale.txt"), "now broken\n");
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(Path("stale.ini"));
    QVERIFY(!s.Slots[0].Loaded);
    QVERIFY(v.messages.isEmpty());
    // The dropped slot is saved empty, so the stale path leaves the list.
    QVERIFY(s.SaveSlotList(Path("stale.ini")).Ok);
    std::string empty;
    for (int i = 0; i < kSlotCount; ++i) empty += EmptyEntry();
    QCOMPARE(ReadBytes(Path("stale.ini")), empty);
}

void TestQuizSlots::listPathNotCodePage932() {
    // A path line whose bytes are not code page 932 names no file: the slot
    // starts empty, silently, as it always did.
    // A lead byte without its trail byte; a file of those very bytes exists
    // and is not opened.
    const std::string raw = dir_.path().toStdString() + "/q\x81";
    WriteBytes(raw, ExampleQuizFile());
    std::string list = "1\r\n" + raw + "\r\n";
    for (int i = 1; i < kSlotCount; ++i) list += EmptyEntry();
    WriteBytes(Path("broken.ini"), list);
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(Path("broken.ini"));
    // The slot stays empty although a file with those exact bytes exists.
    QVERIFY(!s.Slots[0].Loaded);
    QCOMPARE(v.name[0], QStringLiteral("設定無し"));
    QVERIFY(v.messages.isEmpty());
}

// A path line names the file its code page 932 text spells, as lists were
// always read; the slot holds that file's path as the file system spells it.
void TestQuizSlots::listWrittenBeforeReadsAsBefore_data() {
    QTest::addColumn<std::string>("line");      // the name's bytes in the list
    QTest::addColumn<QString>("file");          // the file it names
    QTest::addColumn<std::string>("written");   // the name's bytes when written again
    QTest::newRow("wave dash row") << std::string("\x81\x60.txt") << QStringLiteral("～.txt") << std::string("\x81\x60.txt");
    QTest::newRow("half-width kana") << std::string("\xb1\xb2.txt") << QStringLiteral("ｱｲ.txt") << std::string("\xb1\xb2.txt");
    QTest::newRow("kanji") << std::string("\x92\x6e\x97\x9d.txt") << QStringLiteral("地理.txt") << std::string("\x92\x6e\x97\x9d.txt");
    // The NEC row of a character code page 932 holds twice: the same file,
    // written back in the character's first spelling.
    QTest::newRow("NEC row 13 duplicate") << std::string("\x87\x9a.txt") << QStringLiteral("∵.txt") << std::string("\x81\xe6.txt");
}

void TestQuizSlots::listWrittenBeforeReadsAsBefore() {
    QFETCH(std::string, line);
    QFETCH(QString, file);
    QFETCH(std::string, written);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    WriteBytes(dir.filePath(file).toStdString(), ExampleQuizFile());
    std::string list = "1\r\n" + folder + line + "\r\n";
    for (int i = 1; i < kSlotCount; ++i) list += EmptyEntry();
    const std::string listPath = folder + "drubo.ini";
    WriteBytes(listPath, list);
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(listPath);
    // The list's bytes name the file by their code page 932 text; the slot holds that file's path
    // in UTF-8.
    QVERIFY(s.Slots[0].Loaded && s.Slots[0].Used);
    QCOMPARE(QString::fromStdString(s.Slots[0].FileName), dir.filePath(file));
    QCOMPARE(v.name[0], QStringLiteral("日本の地理（2問）"));
    QVERIFY(s.SaveSlotList(listPath).Ok);
    // Only the first entry is compared: flag line, folder and the name as written again, which in
    // the duplicate row differs from what was read.
    QCOMPARE(ReadBytes(listPath).substr(0, 3 + folder.size() + written.size()), "1\r\n" + folder + written);
}

void TestQuizSlots::handEditedList_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QByteArrayList>("entries");   // "1:path" / "0:path" per slot (raw bytes), "0:" when empty

    // Pads the expected entries with empty slots up to kSlotCount.
    auto rest = [](int from) {
        QByteArrayList l;
        for (int i = from; i < kSlotCount; ++i) l << "0:";
        return l;
    };
    const std::string nashi = kEmptySlotText;
    QTest::newRow("LF line ends, no final line end") << std::string("1\n/a\n0\n/b") << (QByteArrayList{"1:/a", "0:/b"} + rest(2));
    // Any nonzero number marks the slot used, negatives included.
    QTest::newRow("CR LF") << std::string("7\r\n/a\r\n-3\r\n/b\r\n") << (QByteArrayList{"1:/a", "1:/b"} + rest(2));
    QTest::newRow("blank lines anywhere are skipped")
        << std::string("\n \n1\n\n\t\n/a\n\n0\n/b\n\n") << (QByteArrayList{"1:/a", "0:/b"} + rest(2));
    QTest::newRow("leading blanks of a path dropped, trailing kept")
        << std::string("1\n  /a b  \n") << (QByteArrayList{"1:/a b  "} + rest(1));
    // A flag line that is no number counts as 0 yet keeps its place, so the next line is still the
    // path.
    QTest::newRow("flag line without a number: not used, in step")
        << std::string("yes\n/a\n1\n/b\n") << (QByteArrayList{"0:/a", "1:/b"} + rest(2));
    QTest::newRow("flag line missing: the path stands alone")
        << std::string("/a\n1\n/b\n") << (QByteArrayList{"0:/a", "1:/b"} + rest(2));
    // After flag 1 comes 0, which is read as the next slot's flag, so slot 0 has no path and is
    // entered unused and empty.
    QTest::newRow("path line missing: slot empty, in step")
        << std::string("1\n0\n/b\n1\n/c\n") << (QByteArrayList{"0:", "0:/b", "1:/c"} + rest(3));
    QTest::newRow("missing lines at the end") << std::string("1\n/a\n1") << (QByteArrayList{"1:/a", "0:"} + rest(2));
    QTest::newRow("extra lines ignored")
        << Replace(std::string(10, 'x'), "x", "1\n/p\n") + "1\n/extra\n" << QByteArrayList(10, "1:/p");
    // A run of zeros is 0, and a number too large for any integer type still counts as nonzero.
    QTest::newRow("huge flag numbers") << std::string("000000000000000000000000\n/a\n99999999999999999999999\n/b\n")
                                       << (QByteArrayList{"0:/a", "1:/b"} + rest(2));
    QTest::newRow("0x1A ends the list") << std::string("1\n/a\n\x1a" "1\n/b\n") << (QByteArrayList{"1:/a"} + rest(1));
    QTest::newRow("CR inside a line dropped") << std::string("1\r\n/a\rb\r\r\n") << (QByteArrayList{"1:/ab"} + rest(1));
    QTest::newRow("empty slot text") << "1\n" + nashi + "\n" << (QByteArrayList{QByteArray("1:") + nashi.c_str()} + rest(1));
    QTest::newRow("empty file") << std::string() << rest(0);
    // A single line of bytes that is no number stands alone as a path, unused.
    QTest::newRow("binary, one line") << std::string("\0\xff\x01", 3) << (QByteArrayList{QByteArray("0:\0\xff\x01", 5)} + rest(1));
}

void TestQuizSlots::handEditedList() {
    QFETCH(std::string, bytes);
    QFETCH(QByteArrayList, entries);
    // Every expected list here has one entry per slot.
    const SlotList list = ParseSlotList(bytes);
    QByteArrayList got;
    for (const SlotListEntry& e : list) got << QByteArray(e.Used ? "1:" : "0:") + QByteArray::fromStdString(e.Path);
    QCOMPARE(got, entries);

    // Loaded into slots (none of these files exist): every slot ends empty
    // and shows so, without a message.
    WriteBytes(Path("hand.ini"), bytes);
    RecordingView v;
    ViewedSlots s(v);
    s.LoadSlotList(Path("hand.ini"));
    for (int i = 0; i < kSlotCount; ++i) {
        QVERIFY(!s.Slots[i].Loaded && !s.Slots[i].Used);
        QCOMPARE(v.name[i], QStringLiteral("設定無し"));
    }
    QVERIFY(v.messages.isEmpty());
}

void TestQuizSlots::specialListFile() {
    // A FIFO or a folder in the list's place: start empty at once.
    ::mkfifo(Path("fifo.ini").c_str(), 0644);
    ::mkdir(Path("dir.ini").c_str(), 0755);
    for (const char* name : {"fifo.ini", "dir.ini"}) {
        ViewedSlots s;
        // Slot 0 is filled first to show that a refused list still resets the slots.
        s.LoadQuizSlot(0, good_, false, true);
        s.LoadSlotList(Path(name));
        QVERIFY(!s.Slots[0].Loaded);
        QCOMPARE(s.QuizTotal, 0);
    }
}

void TestQuizSlots::atomicWriteFailure_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("message");
    QTest::newRow("cannot create") << "create" << int(EACCES) << "書き込む権限がありません";
    QTest::newRow("disk full") << "write" << int(ENOSPC) << "ディスクに空きがありません";
    QTest::newRow("short write, then disk full") << "short write" << int(ENOSPC) << "ディスクに空きがありません";
    QTest::newRow("flush fails") << "flush" << int(EIO) << "エラー：";
    QTest::newRow("close fails") << "close" << int(EIO) << "エラー：";
    QTest::newRow("rename fails") << "rename" << int(EXDEV) << "エラー：";
}

void TestQuizSlots::atomicWriteFailure() {
    QFETCH(QString, step);
    QFETCH(int, err);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const std::string path = dir.filePath("drubo.ini").toStdString();
    const std::string old = "1\r\n/old\r\n";
    WriteBytes(path, old);

    ViewedSlots s;
    s.LoadQuizSlot(0, good_, false, true);
    // stepBytes holds the text g_failStep points at; g_failStep is reset before stepBytes goes out
    // of scope.
    const QByteArray stepBytes = step.toLatin1();
    g_failStep = stepBytes.constData();
    g_failErrno = err;
    // Called directly so the failing ops table can be passed in.
    const SlotListSaveResult r = WriteSlotListFile(path, s.Slots, kFailingOps);
    g_failStep = "";
    QVERIFY(!r.Ok);
    QVERIFY2(QString::fromStdString(r.ErrorJa).contains(message), r.ErrorJa.c_str());
    QVERIFY(QString::fromStdString(r.ErrorJa).startsWith(QStringLiteral("問題一覧")));
    // The old list is untouched and the folder holds only it: nothing half-written remains.
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(FilesIn(dir.path()), QStringList{"drubo.ini"});

    // The same ops without a failure write the list.
    QVERIFY(WriteSlotListFile(path, s.Slots, kFailingOps).Ok);
    QCOMPARE(ReadBytes(path), FormatSlotList(s.Slots));
    QCOMPARE(FilesIn(dir.path()), QStringList{"drubo.ini"});
}

void TestQuizSlots::saveReportsFailure() {
    ViewedSlots s;
    s.LoadQuizSlot(0, good_, false, true);
    // No such folder.
    SlotListSaveResult r = s.SaveSlotList(Path("no-such-folder/drubo.ini"));
    QVERIFY(!r.Ok);
    QVERIFY(QString::fromStdString(r.ErrorJa).contains(QStringLiteral("保存先のフォルダがありません")));
    // A folder stands at the list's path: the rename fails, the folder and
    // its content stay, and no temporary file is left.
    QTemporaryDir dir;
    // A non-empty folder at the list's path makes the final rename fail.
    QVERIFY(QDir(dir.path()).mkpath("drubo.ini/keep"));
    r = s.SaveSlotList(dir.filePath("drubo.ini").toStdString());
    QVERIFY(!r.Ok);
    QVERIFY(!r.ErrorJa.empty());
    QVERIFY(QFileInfo(dir.filePath("drubo.ini/keep")).isDir());
    // No temporary file is left beside the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"drubo.ini"});
}

void TestQuizSlots::saveIntoUnwritableFolder() {
    if (::geteuid() == 0) QSKIP("running as root: folder permissions do not stop root (the injected failures cover it)");
    QTemporaryDir dir;
    const std::string path = dir.filePath("drubo.ini").toStdString();
    WriteBytes(path, "0\r\n/old\r\n");
    ::chmod(dir.path().toLocal8Bit().constData(), 0555);
    ViewedSlots s;
    const SlotListSaveResult r = s.SaveSlotList(path);
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    QVERIFY(!r.Ok);
    QCOMPARE(ReadBytes(path), std::string("0\r\n/old\r\n"));
}

QTEST_GUILESS_MAIN(TestQuizSlots)
#include "tst_library_quizslots.moc"
