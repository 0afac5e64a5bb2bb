/*
 * Tests how the data folder is chosen and how bundled sample quizzes are found, using real files
 * made under temporary directories. chooseFolder checks that StandardDataFolder puts a fixed
 * subfolder under whatever generic data path it is given. It also checks that HoldsSlotList is
 * true only once a slot-list file, or a link to one, exists, and that ChooseDataFolder picks the
 * working directory only then. bundledSamples is data-driven: each row lays out files, runs
 * FindBundledSamples from a program folder, and compares the folder found and the list SampleFiles
 * gives for it.
 */
#include <QtTest>

#include "DataFolder.h"
#include "SettingsConstants.h"

namespace {

// Creates an empty file, making its parent folders first. QVERIFY in a void helper only returns
// from the helper, so a failure is recorded but the calling test keeps running.
void Touch(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Turns root-relative paths into the absolute, cleaned paths SampleFiles should return, keeping
// their order. This lets each row write its expected list relative to the temporary root.
std::vector<std::string> Paths(const QString& root, const QStringList& relative) {
    std::vector<std::string> v;
    for (const QString& r : relative) v.push_back(QDir::cleanPath(root + "/" + r).toStdString());
    return v;
}

}  // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void chooseFolder();
    void bundledSamples_data();
    void bundledSamples();
};

// A working directory with its own slot list keeps being used; otherwise the
// user's data folder under the generic data location.
void TestDataFolder::chooseFolder() {
    QTemporaryDir home, work;
    // The path is built from a temporary home, so the real user folders are never touched.
    const std::string standard = StandardDataFolder((home.path() + "/.local/share").toStdString());
    QCOMPARE(QString::fromStdString(standard), home.path() + "/.local/share/drubo-for-win");

    QVERIFY(!HoldsSlotList(work.path().toStdString()));
    QCOMPARE(ChooseDataFolder(HoldsSlotList(work.path().toStdString()), work.path().toStdString(), standard), standard);

    QVERIFY(QDir(work.path()).mkdir("drubo.ini"));   // a folder of that name is no slot list
    QVERIFY(!HoldsSlotList(work.path().toStdString()));
    // The directory is removed again so that a file of the same name can be created next.
    QVERIFY(QDir(work.path()).rmdir("drubo.ini"));

    Touch(work.filePath("drubo.ini"));
    QVERIFY(HoldsSlotList(work.path().toStdString()));
    QCOMPARE(ChooseDataFolder(HoldsSlotList(work.path().toStdString()), work.path().toStdString(), standard),
             work.path().toStdString());

    // A link to a slot list counts as one.
    QTemporaryDir linked;
    // On this platform QFile::link makes a symbolic link, so a linked slot list must be followed
    // and counted.
    QVERIFY(QFile::link(work.filePath("drubo.ini"), linked.filePath("drubo.ini")));
    QVERIFY(HoldsSlotList(linked.path().toStdString()));
}

// Each row gives the files to create, the program folder to search from, the folder expected, and
// that folder's expected sample files in name order.
void TestDataFolder::bundledSamples_data() {
    QTest::addColumn<QStringList>("files");      // created under the temporary root
    QTest::addColumn<QString>("programDir");     // relative to the root
    QTest::addColumn<QString>("expectFolder");   // relative to the root; empty: none found
    QTest::addColumn<QStringList>("expectFiles");

    // readme.md is left out, so only .txt files count. The result comes back sorted by name
    // (geography, history, science), not in creation order.
    QTest::newRow("build tree")
        << QStringList{"build/drubo", "build/assets/samples/science.txt", "build/assets/samples/geography.txt",
                       "build/assets/samples/history.txt", "build/assets/samples/readme.md"}
        << "build" << "build/assets/samples"
        << QStringList{"build/assets/samples/geography.txt", "build/assets/samples/history.txt",
                       "build/assets/samples/science.txt"};
    // From an installed bin folder the samples are found under the prefix's share folder, one
    // level above bin.
    QTest::newRow("installation")
        << QStringList{"prefix/bin/drubo", "prefix/share/drubo/samples/history.txt",
                       "prefix/share/drubo/samples/geography.txt"}
        << "prefix/bin" << "prefix/share/drubo/samples"
        << QStringList{"prefix/share/drubo/samples/geography.txt", "prefix/share/drubo/samples/history.txt"};
    // When both layouts exist, the assets folder beside the program is preferred over the
    // installed share folder.
    QTest::newRow("build tree before installation")
        << QStringList{"x/bin/assets/samples/a.txt", "x/share/drubo/samples/b.txt"} << "x/bin"
        << "x/bin/assets/samples" << QStringList{"x/bin/assets/samples/a.txt"};
    // An assets folder holding no .txt file counts as empty, and the search falls through to the
    // share folder.
    QTest::newRow("an empty samples folder is passed over")
        << QStringList{"y/bin/assets/samples/notes.md", "y/share/drubo/samples/b.txt"} << "y/bin"
        << "y/share/drubo/samples" << QStringList{"y/share/drubo/samples/b.txt"};
    QTest::newRow("none") << QStringList{"z/bin/drubo"} << "z/bin" << "" << QStringList{};
}

void TestDataFolder::bundledSamples() {
    QFETCH(QStringList, files);
    QFETCH(QString, programDir);
    QFETCH(QString, expectFolder);
    QFETCH(QStringList, expectFiles);
    QTemporaryDir root;
    for (const QString& f : files) Touch(root.filePath(f));

    const std::optional<std::string> found = FindBundledSamples(root.filePath(programDir).toStdString());
    // An empty expected folder means the search must give no result at all.
    if (expectFolder.isEmpty()) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    // Compared after cleanPath, the form the found folder is expected to have.
    QCOMPARE(QString::fromStdString(*found), QDir::cleanPath(root.filePath(expectFolder)));
    QCOMPARE(SampleFiles(*found), Paths(root.path(), expectFiles));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_settings_datafolder.moc"
