/*
 * Tests the key map in two ways. AnswerKeyMap is compared byte for byte with a fixed table, and
 * typed characters are traced through KeyByteFromCodePoint and then LookupAnswerKey to a player
 * and answer. Further cases check that full-width katakana give the same byte as their half-width
 * forms, and that other characters give no key.
 */
#include <QtTest>

#include "AnswerKeys.h"

// The fifty places of the key map, and how typed characters become its bytes.
class TestAnswerKeys : public QObject {
    Q_OBJECT
private slots:
    void mapIsByteExact() {
        const unsigned char expected[] = {
            0x41, 0x53, 0x44, 0x51, 0x57, 0x61, 0x73, 0x64, 0x71, 0x77, 0xC1, 0xC4, 0xBC,
            0xC0, 0xC3, 0x47, 0x48, 0x4A, 0x54, 0x59, 0x67, 0x68, 0x6A, 0x74, 0x79, 0xB7,
            0xB8, 0xCF, 0xB6, 0xDD, 0x4C, 0x3B, 0x3A, 0x4F, 0x50, 0x6C, 0x3B, 0x3A, 0x6F,
            0x70, 0xD8, 0xDA, 0xB9, 0xD7, 0xBE, 0x31, 0x32, 0x33, 0x34, 0x35};
        // The size is compared first, so a shorter or longer map fails before the loop indexes it.
        QCOMPARE(AnswerKeyMap.size(), sizeof expected);
        for (size_t i = 0; i < sizeof expected; ++i)
            QCOMPARE(static_cast<unsigned char>(AnswerKeyMap[i]), expected[i]);
    }

    void lookup_data() {
        QTest::addColumn<int>("codePoint");
        QTest::addColumn<int>("player");   // -1: no answer key
        QTest::addColumn<int>("answer");
        // Each answer key appears as an upper-case letter, a lower-case letter and a half-width
        // kana. ';' and ':' have no case pair, and the fourth player's keys are the digits 1 to 5.
        struct Row { const char* name; char32_t c; int player; int answer; };
        const Row rows[] = {
            {"A", U'A', 0, 0}, {"a", U'a', 0, 0}, {"ﾁ", 0xFF81, 0, 0},
            {"S", U'S', 0, 1}, {"s", U's', 0, 1}, {"ﾄ", 0xFF84, 0, 1},
            {"D", U'D', 0, 2}, {"d", U'd', 0, 2}, {"ｼ", 0xFF7C, 0, 2},
            {"Q", U'Q', 0, 3}, {"q", U'q', 0, 3}, {"ﾀ", 0xFF80, 0, 3},
            {"W", U'W', 0, 4}, {"w", U'w', 0, 4}, {"ﾃ", 0xFF83, 0, 4},
            {"G", U'G', 1, 0}, {"g", U'g', 1, 0}, {"ｷ", 0xFF77, 1, 0},
            {"H", U'H', 1, 1}, {"h", U'h', 1, 1}, {"ｸ", 0xFF78, 1, 1},
            {"J", U'J', 1, 2}, {"j", U'j', 1, 2}, {"ﾏ", 0xFF8F, 1, 2},
            {"T", U'T', 1, 3}, {"t", U't', 1, 3}, {"ｶ", 0xFF76, 1, 3},
            {"Y", U'Y', 1, 4}, {"y", U'y', 1, 4}, {"ﾝ", 0xFF9D, 1, 4},
            {"L", U'L', 2, 0}, {"l", U'l', 2, 0}, {"ﾘ", 0xFF98, 2, 0},
            {";", U';', 2, 1}, {"ﾚ", 0xFF9A, 2, 1},
            {":", U':', 2, 2}, {"ｹ", 0xFF79, 2, 2},
            {"O", U'O', 2, 3}, {"o", U'o', 2, 3}, {"ﾗ", 0xFF97, 2, 3},
            {"P", U'P', 2, 4}, {"p", U'p', 2, 4}, {"ｾ", 0xFF7E, 2, 4},
            {"1", U'1', 3, 0}, {"2", U'2', 3, 1}, {"3", U'3', 3, 2},
            {"4", U'4', 3, 3}, {"5", U'5', 3, 4},
            {"escape", 27, -1, 0}, {"space", 32, -1, 0}, {"return", 13, -1, 0},
            {"6", U'6', -1, 0}, {"Z", U'Z', -1, 0}, {"ﾇ (kana of 1)", 0xFF87, -1, 0},
            {"full-width A", 0xFF21, -1, 0}, {"hiragana", 0x3042, -1, 0},
            {"Latin-1 é", 0xE9, -1, 0},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << static_cast<int>(r.c) << r.player << r.answer;
    }
    void lookup() {
        QFETCH(int, codePoint);
        QFETCH(int, player);
        QFETCH(int, answer);
        const auto byte = KeyByteFromCodePoint(static_cast<char32_t>(codePoint));
        // A code point with no key byte gives no key without LookupAnswerKey being called.
        const auto key = byte ? LookupAnswerKey(*byte) : std::nullopt;
        // For rows with player -1, the answer column is never read.
        if (player < 0) {
            QVERIFY(!key.has_value());
            return;
        }
        QVERIFY(key.has_value());
        QCOMPARE(key->Player, player);
        QCOMPARE(key->Answer, answer);
    }

    // With kana lock on, X11 types the full-width form of a kana: each full-width
    // katakana counts as the half-width one it stands for.
    void fullWidthKatakana_data() {
        QTest::addColumn<int>("halfWidth");
        // One row for each half-width katakana from U+FF66 to U+FF9D.
        for (char16_t c = 0xFF66; c <= 0xFF9D; ++c)
            QTest::addRow("U+%04X", unsigned(c)) << int(c);
    }
    void fullWidthKatakana() {
        QFETCH(int, halfWidth);
        // NFKC maps the half-width character to its full-width form; the test requires exactly one
        // character within U+30A1 to U+30FC.
        const QString full = QString(QChar(halfWidth)).normalized(QString::NormalizationForm_KC);
        QCOMPARE(full.size(), 1);
        QVERIFY(full.at(0).unicode() >= 0x30A1 && full.at(0).unicode() <= 0x30FC);
        const auto expected = KeyByteFromCodePoint(static_cast<char32_t>(halfWidth));
        QVERIFY(expected.has_value());
        // Compared as optionals, so a full-width form that gives no byte fails even though the
        // half-width one has one.
        QCOMPARE(KeyByteFromCodePoint(full.at(0).unicode()), expected);
    }

    void otherFullWidthFormsAreNoKeys() {
        // Voiced kana have no one-character half-width form; hiragana and
        // full-width letters are not what any key types.
        for (char32_t c : {U'ガ', U'ヴ', U'ヰ', U'ヱ', U'ヵ', U'ヶ', U'ゃ', U'ち', U'Ａ', U'；', U'・'})
            QVERIFY2(!KeyByteFromCodePoint(c), qPrintable(QString::number(c, 16)));
    }

    void halfWidthKanaBytes() {
        // The two ends of the half-width range give 0xA1 and 0xDF, and the code points one below
        // and one above the range give no byte.
        QCOMPARE(*KeyByteFromCodePoint(0xFF61), uint8_t(0xA1));
        QCOMPARE(*KeyByteFromCodePoint(0xFF9F), uint8_t(0xDF));
        QVERIFY(!KeyByteFromCodePoint(0xFF60));
        QVERIFY(!KeyByteFromCodePoint(0xFFA0));
    }
};

// No test here needs an application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestAnswerKeys)
#include "tst_battle_answerkeys.moc"
