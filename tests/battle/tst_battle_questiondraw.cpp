// The question drawing on its own: no files, no screen; every output whole.
#include <QtTest>

#include <array>
#include <string>

#include "QuestionDraw.h"
#include "ScriptedRandom.h"

namespace {

QuizSlotArray Slots(std::initializer_list<std::pair<int, bool>> countsAndUse) {
    QuizSlotArray quizSlots{};
    size_t i = 0;
    for (const auto& [count, used] : countsAndUse) {
        quizSlots[i].Loaded = count > 0;
        quizSlots[i].Used = used;
        quizSlots[i].QuizCount = count;
        ++i;
    }
    return quizSlots;
}

}  // namespace

class TestQuestionDraw : public QObject {
    Q_OBJECT
private slots:
    // Slot counts 3 (used), 5 (not used), 4 (used), 2 (used, left out):
    // the draw k = value % 7 + 1 walks the used slots in order.
    void pickWalksUsedSlots_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("number");
        QTest::newRow("first of slot 1") << 0 << 0 << 1;
        QTest::newRow("last of slot 1") << 2 << 0 << 3;
        QTest::newRow("unused slot 2 skipped") << 3 << 2 << 1;
        QTest::newRow("last of slot 3") << 6 << 2 << 4;
        QTest::newRow("wraps by the total") << 7 + 4 << 2 << 2;
        QTest::newRow("largest value") << 2147483647 << 0 << 2147483647 % 7 + 1;
    }
    void pickWalksUsedSlots() {
        QFETCH(int, value);
        QFETCH(int, slot);
        QFETCH(int, number);
        const QuizSlotArray quizSlots = Slots({{3, true}, {5, false}, {4, true}, {2, true}});
        QuestionDraw::LeftOut leftOut{};
        leftOut[3] = true;
        QCOMPARE(QuestionDraw::DrawableTotal(quizSlots, leftOut), 7);
        ScriptedRandom random;
        random.next31 = {value};
        const auto pick = QuestionDraw::PickQuestion(quizSlots, leftOut, random);
        QVERIFY(pick);
        QCOMPARE(int(pick->Slot), slot);
        QCOMPARE(pick->Number, number);
        QCOMPARE(random.draws, (std::vector<std::string>{"31"}));
    }

    void nothingToPickDrawsNothing() {
        ScriptedRandom random;
        QuestionDraw::LeftOut leftOut{};
        QVERIFY(!QuestionDraw::PickQuestion(Slots({{3, false}}), leftOut, random));
        leftOut[0] = true;
        QVERIFY(!QuestionDraw::PickQuestion(Slots({{3, true}}), leftOut, random));
        QVERIFY(random.draws.empty());
    }

    // The hundred swaps over the generator's fixed sequence, whole: the
    // order of the five lines and where the correct one went.
    void shuffleWhole() {
        ScriptedRandom random;
        std::array<std::string, 5> answers = {"R", "W1", "W2", "W3", "W4"};
        const int correct = QuestionDraw::ShuffleAnswers(answers, random);
        QCOMPARE(random.draws.size(), size_t(200));
        QCOMPARE(answers[size_t(correct)], std::string("R"));
        // The same swaps replayed by hand.
        ScriptedRandom replay;
        std::array<std::string, 5> expected = {"R", "W1", "W2", "W3", "W4"};
        for (int n = 0; n < 100; ++n) {
            const int a = replay.Next31() % 5;
            const int b = replay.Next31() % 5;
            std::swap(expected[size_t(a)], expected[size_t(b)]);
        }
        QCOMPARE(answers, expected);
    }

    // Scripted swaps (0,3), (3,3), (2,0) then the fixed sequence: the
    // correct answer follows each swap that touches it.
    void shuffleFollowsCorrect() {
        ScriptedRandom random;
        random.next31 = {0, 3, 3, 3, 2, 0};
        ScriptedRandom rest;
        std::array<std::string, 5> expected = {"W2", "W1", "W3", "R", "W4"};
        for (int n = 3; n < 100; ++n) {
            const int a = rest.Next31() % 5;
            const int b = rest.Next31() % 5;
            std::swap(expected[size_t(a)], expected[size_t(b)]);
        }
        std::array<std::string, 5> answers = {"R", "W1", "W2", "W3", "W4"};
        const int correct = QuestionDraw::ShuffleAnswers(answers, random);
        QCOMPARE(answers, expected);
        QCOMPARE(answers[size_t(correct)], std::string("R"));
    }
};

QTEST_APPLESS_MAIN(TestQuestionDraw)
#include "tst_battle_questiondraw.moc"
