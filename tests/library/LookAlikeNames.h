#pragma once
// File names with characters that code page 932 turns into another one on
// the way back (〜 comes back as ～), each beside the name spelt with the
// character it turns into. Shared by the tests of every place a path passes.
#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>

// (changed, look-alike): code page 932 gives back the second for the first.
inline const QList<QPair<QString, QString>>& Cp932LookAlikes() {
    static const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("〜"), QStringLiteral("～")}, {QStringLiteral("−"), QStringLiteral("－")},
        {QStringLiteral("‖"), QStringLiteral("∥")}, {QStringLiteral("—"), QStringLiteral("―")},
        {QStringLiteral("¢"), QStringLiteral("￠")}, {QStringLiteral("£"), QStringLiteral("￡")},
        {QStringLiteral("¬"), QStringLiteral("￢")}};
    return pairs;
}

// Columns: name (the file chosen), other (its look-alike's name),
// otherPresent (whether a file of that name exists too), kept (whether code
// page 932 gives name back unchanged), changed and lookAlike (the two
// characters). Both spellings are chosen in turn, each with and without the
// other present.
inline void AddLookAlikeRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("otherPresent");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("lookAlike");
    for (const auto& [changed, lookAlike] : Cp932LookAlikes()) {
        const QString changedName = QStringLiteral("問題%1その1.txt").arg(changed);
        const QString lookAlikeName = QStringLiteral("問題%1その1.txt").arg(lookAlike);
        for (bool present : {false, true}) {
            const char* with = present ? "with" : "without";
            QTest::addRow("%s %s its look-alike", qPrintable(changed), with)
                << changedName << lookAlikeName << present << false << changed << lookAlike;
            QTest::addRow("%s %s its look-alike", qPrintable(lookAlike), with)
                << lookAlikeName << changedName << present << true << changed << lookAlike;
        }
    }
}
