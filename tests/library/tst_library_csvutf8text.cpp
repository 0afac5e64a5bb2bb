/*
 * Checks CsvUtf8Text byte for byte. Each case gives rows of cells and the exact text expected, and
 * the two are compared as a QByteArray, so an extra or missing byte fails. The cases cover an
 * empty table, Japanese text, and cells that do or do not need quotes.
 */
#include <QtTest>

#include <string>
#include <vector>

#include "CsvUtf8Text.h"

using Rows = std::vector<std::vector<std::string>>;
// QTest needs the nested vector type declared as a metatype to carry it in a data column.
Q_DECLARE_METATYPE(Rows)

// The exact bytes a spreadsheet gets: a byte-order mark, CR LF after every
// row, quotes only where a cell needs them.
class TestCsvUtf8Text : public QObject {
    Q_OBJECT
private slots:
    void bytes_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // A table with no rows still gives the byte-order mark.
        QTest::newRow("nothing") << Rows{} << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("plain cells, Japanese")
            << Rows{{"問", "正解"}, {"1", "パリ"}} << QByteArray("\xEF\xBB\xBF問,正解\r\n1,パリ\r\n");
        // An empty row and a row with one empty cell both come out as a bare CR LF.
        QTest::newRow("empty cells and rows")
            << Rows{{"", "a", ""}, {}, {""}} << QByteArray("\xEF\xBB\xBF,a,\r\n\r\n\r\n");
        QTest::newRow("comma") << Rows{{"a,b", "c"}} << QByteArray("\xEF\xBB\xBF\"a,b\",c\r\n");
        QTest::newRow("quotes doubled")
            << Rows{{"say \"hi\"", "\""}} << QByteArray("\xEF\xBB\xBF\"say \"\"hi\"\"\",\"\"\"\"\r\n");
        QTest::newRow("line breaks kept inside quotes")
            << Rows{{"a\nb", "c\r\nd"}} << QByteArray("\xEF\xBB\xBF\"a\nb\",\"c\r\nd\"\r\n");
        // A space inside a cell needs no quotes; a leading or trailing one does.
        QTest::newRow("edge spaces kept by quotes")
            << Rows{{" a", "b ", "c d"}} << QByteArray("\xEF\xBB\xBF\" a\",\"b \",c d\r\n");
        QTest::newRow("full-width comma needs no quotes")
            << Rows{{"東京、大阪，京都"}} << QByteArray("\xEF\xBB\xBF東京、大阪，京都\r\n");
    }
    void bytes() {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, bytes);
        const std::string text = CsvUtf8Text(rows);
        QCOMPARE(QByteArray(text.data(), static_cast<qsizetype>(text.size())), bytes);
    }
};

QTEST_APPLESS_MAIN(TestCsvUtf8Text)
#include "tst_library_csvutf8text.moc"
