#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

#include "ComCurves.h"
#include "ComOpponents.h"
#include "ComStdRandom.h"
#include "ScriptedComRandom.h"

namespace {

constexpr uint32_t kTickMs = 51;   // the battle's tick spacing
constexpr std::array<bool, kComPlayers> kAllMayAnswer{true, true, true, true};

// Draws of one question, in the order ComOpponents takes them.
std::vector<uint32_t> Draws(uint32_t roll, uint32_t wrongPick, uint32_t delayOffset) {
    return {roll, wrongPick, delayOffset};
}

// Polls every tick from `from` to `to` inclusive; each press is checked to be
// handed out on the first tick at or after its moment and never early.
std::vector<ComPress> PollTicks(ComOpponents& com, uint32_t from, uint32_t to, uint32_t step = kTickMs) {
    std::vector<ComPress> all;
    for (uint32_t now = from;; now += step) {
        for (const ComPress& p : com.Due(now)) {
            if (static_cast<int32_t>(now - p.DueAt) < 0 || now - p.DueAt >= step)
                qFatal("press due at %u handed out at %u", p.DueAt, now);
            all.push_back(p);
        }
        if (static_cast<int32_t>(to - now) < static_cast<int32_t>(step)) break;
    }
    return all;
}

}  // namespace

class TestComOpponents : public QObject {
    Q_OBJECT

private slots:
    void curves_data();
    void curves();
    void delayBeyondAnswerTimeMeansNoAnswer_data();
    void delayBeyondAnswerTimeMeansNoAnswer();
    void neverBeforeShownNorAfterEnd_data();
    void neverBeforeShownNorAfterEnd();
    void lockedPlayerForgetsItsAnswer();
    void pressesOfOneTickComeInTimeOrder();
    void drawsOnlyForOfferedQuestions();
    void wrongAnswerTakesEachOtherLine();
    void decisionsDoNotDependOnPolling();
};

// Over 1,000 questions with a fixed seed, each strength's rates and delays
// fall within its curve. Bounds are four standard deviations wide.
void TestComOpponents::curves_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<uint32_t>("seed");
    for (int s = kComMinStrength; s <= kComMaxStrength; ++s)
        QTest::addRow("strength %d", s) << s << static_cast<uint32_t>(4711 + s);
}

void TestComOpponents::curves() {
    QFETCH(int, strength);
    QFETCH(uint32_t, seed);
    const ComCurve& curve = ComCurveFor(strength);
    constexpr int kQuestions = 1000;
    constexpr uint32_t kAnswerTimeMs = 20000;

    ComOpponents com;
    com.SetPlayer(2, strength, std::make_unique<ComStdRandom>(seed));
    int right = 0, wrong = 0;
    double delaySum = 0;
    uint32_t minDelay = UINT32_MAX, maxDelay = 0;
    uint32_t shownAt = 123456;
    for (int q = 0; q < kQuestions; ++q) {
        const int correct = q % kComAnswerLines;
        com.QuestionShown(shownAt, correct, kAnswerTimeMs, kAllMayAnswer);
        const std::vector<ComPress> presses = PollTicks(com, shownAt, shownAt + kAnswerTimeMs);
        com.QuestionEnded();
        QVERIFY(presses.size() <= 1);
        for (const ComPress& p : presses) {
            QCOMPARE(p.Player, 2);
            (p.Line == correct ? right : wrong) += 1;
            const uint32_t delay = p.DueAt - shownAt;
            QVERIFY2(delay >= curve.MinDelayMs && delay <= curve.MaxDelayMs, qPrintable(QString::number(delay)));
            delaySum += delay;
            minDelay = std::min(minDelay, delay);
            maxDelay = std::max(maxDelay, delay);
        }
        shownAt += kAnswerTimeMs + 7000;
    }
    const int silent = kQuestions - right - wrong;
    auto within = [](int count, int perMille) {
        const double p = perMille / 1000.0;
        const double sd = std::sqrt(p * (1 - p) / kQuestions);
        return std::abs(count / double(kQuestions) - p) <= 4 * sd + 0.002;
    };
    qInfo("strength %d: right %.1f %%, wrong %.1f %%, silent %.1f %%, delay mean %.0f ms (%u .. %u)", strength,
          right / 10.0, wrong / 10.0, silent / 10.0, delaySum / (right + wrong), minDelay, maxDelay);
    QVERIFY2(within(right, curve.RightPerMille), qPrintable(QString::number(right)));
    QVERIFY2(within(silent, curve.SilentPerMille), qPrintable(QString::number(silent)));
    QVERIFY2(within(wrong, 1000 - curve.RightPerMille - curve.SilentPerMille), qPrintable(QString::number(wrong)));

    // Uniform delays: the mean near the middle, the whole range used.
    const double width = curve.MaxDelayMs - curve.MinDelayMs;
    const double mean = delaySum / (right + wrong);
    const double sdMean = width / std::sqrt(12.0) / std::sqrt(double(right + wrong));
    QVERIFY2(std::abs(mean - (curve.MinDelayMs + curve.MaxDelayMs) / 2.0) <= 4 * sdMean, qPrintable(QString::number(mean)));
    QVERIFY(minDelay <= curve.MinDelayMs + width * 0.02);
    QVERIFY(maxDelay >= curve.MaxDelayMs - width * 0.02);
}

// A delay that does not fit in the answer time is no answer; one that fits
// still comes.
void TestComOpponents::delayBeyondAnswerTimeMeansNoAnswer_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<uint32_t>("answerTimeMs");
    QTest::addColumn<bool>("someAnswer");
    QTest::newRow("strength 1, 1 s") << 1 << 1000u << false;
    QTest::newRow("strength 1, just short of its fastest") << 1 << 3999u << false;
    QTest::newRow("strength 5, 1 s") << 5 << 1000u << false;
    QTest::newRow("strength 5, 2 s: part of its range") << 5 << 2000u << true;
    QTest::newRow("strength 1, 6 s: part of its range") << 1 << 6000u << true;
}

void TestComOpponents::delayBeyondAnswerTimeMeansNoAnswer() {
    QFETCH(int, strength);
    QFETCH(uint32_t, answerTimeMs);
    QFETCH(bool, someAnswer);
    ComOpponents com;
    com.SetPlayer(0, strength, std::make_unique<ComStdRandom>(99));
    int answers = 0;
    uint32_t shownAt = 1000;
    for (int q = 0; q < 300; ++q) {
        com.QuestionShown(shownAt, 1, answerTimeMs, kAllMayAnswer);
        for (const ComPress& p : PollTicks(com, shownAt, shownAt + 30000)) {
            QVERIFY(p.DueAt - shownAt <= answerTimeMs);
            ++answers;
        }
        com.QuestionEnded();
        shownAt += 40000;
    }
    QCOMPARE(answers > 0, someAnswer);
}

// No answer before the question was shown (also across the clock's wrap) and
// none once it has ended.
void TestComOpponents::neverBeforeShownNorAfterEnd_data() {
    QTest::addColumn<uint32_t>("shownAt");
    QTest::newRow("early in the clock") << 5000u;
    QTest::newRow("just before the clock wraps") << 0xFFFFF000u;
    QTest::newRow("at the wrap") << 0u;
}

void TestComOpponents::neverBeforeShownNorAfterEnd() {
    QFETCH(uint32_t, shownAt);
    ComOpponents com;
    for (int p = 0; p < kComPlayers; ++p)
        com.SetPlayer(p, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 0)));   // right, 1.5 s
    QVERIFY(com.Due(shownAt + 100000).empty());   // nothing shown yet

    com.QuestionShown(shownAt, 3, 10000, kAllMayAnswer);
    QCOMPARE(com.NextDueAt(), std::optional<uint32_t>(shownAt + 1500));
    for (uint32_t before : {1u, 51u, 1000u, 100000u, 0x7FFFFFFFu})
        QVERIFY2(com.Due(shownAt - before).empty(), qPrintable(QString::number(before)));
    QVERIFY(com.Due(shownAt + 1499).empty());
    com.QuestionEnded();
    QVERIFY(!com.NextDueAt());
    QVERIFY(com.Due(shownAt + 1500).empty());
    QVERIFY(com.Due(shownAt + 20000).empty());

    // Shown again: the decisions of this question only, at their moments.
    for (int p = 0; p < kComPlayers; ++p)
        com.SetPlayer(p, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 100)));
    com.QuestionShown(shownAt + 30000, 4, 10000, kAllMayAnswer);
    const std::vector<ComPress> due = com.Due(shownAt + 31600);
    QCOMPARE(due.size(), size_t(4));
    for (const ComPress& p : due) QCOMPARE(p, (ComPress{p.Player, 4, shownAt + 31600}));
    QVERIFY(com.Due(shownAt + 31700).empty());   // each handed out once
}

void TestComOpponents::lockedPlayerForgetsItsAnswer() {
    ComOpponents com;
    com.SetPlayer(0, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 200)));
    com.SetPlayer(1, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 100)));
    com.QuestionShown(0, 2, 10000, kAllMayAnswer);
    com.PlayerLocked(1);
    QCOMPARE(com.NextDueAt(), std::optional<uint32_t>(1700));
    QCOMPARE(com.Due(5000), (std::vector<ComPress>{{0, 2, 1700}}));
}

// Presses due within one tick come out in the order of their moments, ties in
// player order, so the battle judges them as they would have arrived.
void TestComOpponents::pressesOfOneTickComeInTimeOrder() {
    ComOpponents com;
    // Delays: player 0 3.0 s, player 1 1.6 s, player 2 1.6 s, player 3 2.2 s.
    com.SetPlayer(0, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 1500)));
    com.SetPlayer(1, 5, std::make_unique<ScriptedComRandom>(Draws(500, 0, 100)));
    com.SetPlayer(2, 5, std::make_unique<ScriptedComRandom>(Draws(999, 1, 100)));   // wrong
    com.SetPlayer(3, 5, std::make_unique<ScriptedComRandom>(Draws(999, 3, 700)));   // wrong
    const uint32_t shownAt = 0xFFFFFC00u;   // the moments straddle the clock's wrap
    com.QuestionShown(shownAt, 1, 10000, kAllMayAnswer);
    const std::vector<ComPress> want{
        {1, 1, shownAt + 1600}, {2, 2, shownAt + 1600}, {3, 4, shownAt + 2200}, {0, 1, shownAt + 3000}};
    QCOMPARE(com.Due(shownAt + 5000), want);

    // The same polled every tick: the same order across the ticks.
    for (auto [p, v] : std::vector<std::pair<int, std::vector<uint32_t>>>{
             {0, Draws(500, 0, 1500)}, {1, Draws(500, 0, 100)}, {2, Draws(999, 1, 100)}, {3, Draws(999, 3, 700)}})
        com.SetPlayer(p, 5, std::make_unique<ScriptedComRandom>(v));
    com.QuestionShown(shownAt, 1, 10000, kAllMayAnswer);
    QCOMPARE(PollTicks(com, shownAt, shownAt + 10000), want);
}

// Each computer player draws three values from its own generator for each
// question it may answer, and nothing otherwise; humans draw nothing.
void TestComOpponents::drawsOnlyForOfferedQuestions() {
    ComOpponents com;
    auto* r0 = new ScriptedComRandom({});
    auto* r2 = new ScriptedComRandom({});
    com.SetPlayer(0, 1, std::unique_ptr<IComRandom>(r0));
    com.SetPlayer(2, 4, std::unique_ptr<IComRandom>(r2));
    QVERIFY(com.IsCom(0) && !com.IsCom(1) && com.IsCom(2) && !com.IsCom(3));
    QCOMPARE(com.Strength(2), 4);
    com.QuestionShown(0, 0, 10000, {true, true, false, true});
    com.QuestionShown(20000, 0, 10000, {true, true, true, true});
    QCOMPARE(r0->Bounds, (std::vector<uint32_t>{1000, 4, 5001, 1000, 4, 5001}));
    QCOMPARE(r2->Bounds, (std::vector<uint32_t>{1000, 4, 2501}));
    com.ClearPlayer(0);
    QVERIFY(!com.IsCom(0));
    QVERIFY(com.Any());
}

// A wrong answer is never the correct line and takes each of the others.
void TestComOpponents::wrongAnswerTakesEachOtherLine() {
    for (int correct = 0; correct < kComAnswerLines; ++correct) {
        std::vector<int> lines;
        for (uint32_t pick = 0; pick < kComAnswerLines - 1; ++pick) {
            ComOpponents com;
            com.SetPlayer(3, 2, std::make_unique<ScriptedComRandom>(Draws(999, pick, 0)));
            com.QuestionShown(0, correct, 20000, kAllMayAnswer);
            const std::vector<ComPress> due = com.Due(20000);
            QCOMPARE(due.size(), size_t(1));
            lines.push_back(due[0].Line);
        }
        std::vector<int> want;
        for (int l = 0; l < kComAnswerLines; ++l)
            if (l != correct) want.push_back(l);
        QCOMPARE(lines, want);
    }
}

// The decisions are taken when the question is shown: how often the battle
// polls changes only the tick a press is handed out on.
void TestComOpponents::decisionsDoNotDependOnPolling() {
    auto run = [](uint32_t step) {
        ComOpponents com;
        for (int p = 0; p < kComPlayers; ++p) com.SetPlayer(p, p + 2, std::make_unique<ComStdRandom>(77 + p));
        std::vector<ComPress> all;
        for (int q = 0; q < 50; ++q) {
            const uint32_t shownAt = 1000 + q * 30000u;
            com.QuestionShown(shownAt, q % 5, 8000, kAllMayAnswer);
            for (const ComPress& p : PollTicks(com, shownAt, shownAt + 9000, step)) all.push_back(p);
            com.QuestionEnded();
        }
        return all;
    };
    const std::vector<ComPress> a = run(51);
    QVERIFY(a.size() > 100);
    QCOMPARE(run(137), a);
}

QTEST_GUILESS_MAIN(TestComOpponents)
#include "tst_com_opponents.moc"
