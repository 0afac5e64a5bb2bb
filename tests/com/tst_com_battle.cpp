#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "AnswerKeys.h"
#include "BattleEngine.h"
#include "ComCurves.h"
#include "Cp932.h"
#include "QtBattleHost.h"
#include "QtComLink.h"
#include "QuizSlots.h"
#include "ScriptedComRandom.h"
#include "TFitLabel.h"
#include "TForm_Game.h"
#include "BattleWindowFixture.h"
#include "TestFiles.h"

namespace {

constexpr uint32_t kTickMs = 51;   // a tick runs when more than 50 ms have passed

struct Battle : BattleWindowFixture {
    Battle(const TGameSettings& settings, const QuizSlots& quizSlots)
        : BattleWindowFixture(settings, quizSlots.Slots, 100000) {}
    QtComLink* link() { return window->findChild<QtComLink*>(); }
    void tick() {
        clock.now += kTickMs;
        host->OnTickTimer();
    }
    bool answeringOpen() {
        return engine().Tag == AnswerState::Answering && engine().Parameter.gamemode == Phase::Countdown;
    }
    // Ticks until answering opens; false after too many ticks.
    bool tickToQuestion() {
        for (int i = 0; i < 2000 && !answeringOpen(); ++i) tick();
        return answeringOpen();
    }
};

TGameSettings ComSettings(const std::array<int, 4>& strengths, int answerTime) {
    TGameSettings s;
    for (int i = 0; i < 4; ++i) {
        s.Player[i].Com = strengths[i] > 0;
        s.Player[i].Strength = static_cast<int16_t>(strengths[i]);
    }
    s.AnswerTime = static_cast<int16_t>(answerTime);
    return s;
}

// What the rules went through, seen after every call into them: every answer
// the rules counted must have come while answering was open, and each
// computer answer no sooner than its curve allows after the question opened.
struct Watch {
    Battle& b;
    bool wasOpen = false;
    uint32_t openedAt = 0;
    int totalAnswers = 0;
    int comAnswers = 0;
    int questions = 0;
    QStringList faults;

    explicit Watch(Battle& battle) : b(battle) {
        QObject::connect(b.host, &QtBattleHost::stepped, [this] { stepped(); });
        if (QtComLink* link = b.link())
            QObject::connect(link, &QtComLink::answering, [this](int player, int) { answering(player); });
    }
    int answers() const {
        int n = 0;
        for (const auto& p : b.engine().Player) n += p.AnswerCount;
        return n;
    }
    void stepped() {
        const int now = answers();
        // Counts restart with each round.
        if (now > totalAnswers && !wasOpen)
            faults << QStringLiteral("an answer counted while answering was closed at %1").arg(b.clock.now);
        totalAnswers = now;
        const bool open = b.answeringOpen();
        if (open && !wasOpen) {
            openedAt = b.clock.now;
            ++questions;
        }
        wasOpen = open;
    }
    void answering(int player) {
        ++comAnswers;
        const BattleEngine& e = b.engine();
        if (!b.answeringOpen() || e.Parameter.TimeLeft <= 0)
            faults << QStringLiteral("player %1 answered outside the answering time").arg(player + 1);
        if (e.Player[player].Locked) faults << QStringLiteral("locked player %1 answered").arg(player + 1);
        const uint32_t earliest = openedAt + ComCurveFor(b.link()->Opponents().Strength(player)).MinDelayMs;
        if (static_cast<int32_t>(b.clock.now - earliest) < 0)
            faults << QStringLiteral("player %1 answered %2 ms after the question opened")
                          .arg(player + 1)
                          .arg(b.clock.now - openedAt);
    }
};

}  // namespace

class TestComBattle : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QuizSlots questions_;

private slots:
    void initTestCase();
    void onlyComputerPlayersPlayToAResult_data();
    void onlyComputerPlayersPlayToAResult();
    void demonstrationPlaysRoundAfterRound();
    void tooShortAnswerTimeSilencesThem();
    void escapeLeavesAComputerBattle();
    void humanKeyAndComputerAnswerInArrivalOrder_data();
    void humanKeyAndComputerAnswerInArrivalOrder();
    void namesOnTheTitleStrips();
    void noComputerPlayerNoLink();
};

void TestComBattle::initTestCase() {
    QVERIFY(dir_.isValid());
    UseExampleQuizFile(dir_.filePath(QStringLiteral("geo.txt")), questions_);
}

// Four computer players on the fake clock: the round ends with a result and
// the rematch wait, no answer ever comes outside the answering time or
// sooner than its strength allows.
void TestComBattle::onlyComputerPlayersPlayToAResult_data() {
    QTest::addColumn<QList<int>>("strengths");
    QTest::addColumn<int>("answerTime");
    QTest::newRow("all strongest") << QList<int>{5, 5, 5, 5} << 10;
    QTest::newRow("all weakest") << QList<int>{1, 1, 1, 1} << 10;
    QTest::newRow("mixed") << QList<int>{2, 3, 4, 5} << 5;
    QTest::newRow("mixed, long time") << QList<int>{1, 2, 3, 4} << 20;
}

void TestComBattle::onlyComputerPlayersPlayToAResult() {
    QFETCH(QList<int>, strengths);
    QFETCH(int, answerTime);
    Battle b(ComSettings({strengths[0], strengths[1], strengths[2], strengths[3]}, answerTime), questions_);
    QVERIFY(b.link());
    Watch watch(b);
    for (int i = 0; i < 400000 && b.engine().Tag != AnswerState::RestartWait; ++i) b.tick();
    QCOMPARE(b.engine().Tag, AnswerState::RestartWait);
    QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QLatin1Char('\n'))));
    QVERIFY(watch.comAnswers > 0);
    int standing = 0;
    for (const auto& p : b.engine().Player) standing += p.Dead ? 0 : 1;
    QCOMPARE(standing, 1);
}

// Computer players only: a while after each result the next round starts by
// itself; a person among them keeps the result until a key is pressed.
void TestComBattle::demonstrationPlaysRoundAfterRound() {
    for (const bool demonstration : {true, false}) {
        Battle b(ComSettings({5, 4, 3, demonstration ? 2 : 0}, 10), questions_);
        auto runToResult = [&b] {
            for (int i = 0; i < 400000 && b.engine().Tag != AnswerState::RestartWait; ++i) b.tick();
            return b.engine().Tag == AnswerState::RestartWait;
        };
        auto wins = [&b] {
            int n = 0;
            for (const auto& p : b.engine().Player) n += p.Wins;
            return n;
        };
        QVERIFY(runToResult());
        QCOMPARE(wins(), 1);
        const uint32_t resultAt = b.clock.now;
        while (b.clock.now - resultAt + kTickMs < QtComLink::kDemoRematchDelayMs) b.tick();
        QCOMPARE(b.engine().Tag, AnswerState::RestartWait);
        for (int i = 0; i < 3; ++i) b.tick();
        if (!demonstration) {
            QCOMPARE(b.engine().Tag, AnswerState::RestartWait);
            continue;
        }
        QVERIFY(b.engine().Tag != AnswerState::RestartWait);
        QVERIFY(runToResult());
        QCOMPARE(wins(), 2);
    }
}

// With one second to answer, the weakest players (4 s at the soonest) never
// answer: the time runs out on every question.
void TestComBattle::tooShortAnswerTimeSilencesThem() {
    Battle b(ComSettings({1, 1, 1, 1}, 1), questions_);
    Watch watch(b);
    for (int i = 0; i < 20000 && watch.questions < 30; ++i) b.tick();
    QCOMPARE(watch.questions, 30);
    QCOMPARE(watch.comAnswers, 0);
    QCOMPARE(watch.answers(), 0);
    QVERIFY(watch.faults.isEmpty());
}

// A battle of computer players only is left with escape like any other;
// nothing is answered after it.
void TestComBattle::escapeLeavesAComputerBattle() {
    Battle b(ComSettings({5, 5, 5, 5}, 10), questions_);
    Watch watch(b);
    QSignalSpy closed(b.window.data(), &TForm_Game::battleClosed);
    QVERIFY(b.tickToQuestion());
    QTest::keyClick(b.window.data(), Qt::Key_Escape);
    QTRY_COMPARE(closed.count(), 1);
    QTRY_VERIFY(!b.window);
    QCOMPARE(watch.comAnswers, 0);
}

// Player1 a person, Player2 a computer player due at the same moment: the
// one that reaches the rules first is judged first, and a right answer ends
// the question for the other.
void TestComBattle::humanKeyAndComputerAnswerInArrivalOrder_data() {
    QTest::addColumn<bool>("humanFirst");
    QTest::newRow("key, then the tick") << true;
    QTest::newRow("the tick, then the key") << false;
}

void TestComBattle::humanKeyAndComputerAnswerInArrivalOrder() {
    QFETCH(bool, humanFirst);
    Battle b(ComSettings({0, 5, 0, 0}, 10), questions_);
    // Right, 1500 ms after the question opens (roll 100 of 1000, offset 0).
    b.link()->Opponents().SetPlayer(1, 5, std::make_unique<ScriptedComRandom>(std::vector<uint32_t>{100, 0, 0}));
    Watch watch(b);
    QVERIFY(b.tickToQuestion());
    const uint32_t due = watch.openedAt + ComCurveFor(5).MinDelayMs;
    while (static_cast<int32_t>(due - (b.clock.now + kTickMs)) > 0) b.tick();
    QVERIFY(b.answeringOpen());
    QCOMPARE(b.engine().Player[1].AnswerCount, 0);

    const auto key = AnswerKeyByte(0, b.engine().CorrectAnswer);
    QVERIFY(key);
    const char typed = static_cast<char>(*key);
    // The next tick's moment: the computer player's answer is due by then.
    b.clock.now += kTickMs;
    QVERIFY(static_cast<int32_t>(b.clock.now - due) >= 0);
    if (humanFirst) {
        QTest::keyClick(b.window.data(), typed);
        b.host->OnTickTimer();
    } else {
        b.host->OnTickTimer();
        QTest::keyClick(b.window.data(), typed);
    }
    const auto& human = b.engine().Player[0];
    const auto& com = b.engine().Player[1];
    QCOMPARE(human.CorrectCount, humanFirst ? 1 : 0);
    QCOMPARE(human.AnswerCount, humanFirst ? 1 : 0);
    QCOMPARE(com.CorrectCount, humanFirst ? 0 : 1);
    QCOMPARE(com.AnswerCount, humanFirst ? 0 : 1);
    QVERIFY(watch.faults.isEmpty());
}

void TestComBattle::namesOnTheTitleStrips() {
    TGameSettings s = ComSettings({0, 4, 0, 2}, 10);
    s.Player[0].Name = "たろう";
    s.Player[3].Name = "ＣＰＵ花子";
    Battle b(s, questions_);
    const QStringList expected{QStringLiteral("たろう"), QStringLiteral("COM★4"), QStringLiteral("Player3"),
                               QStringLiteral("ＣＰＵ花子")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(b.window->findChild<TFitLabel*>(QStringLiteral("Panel_Game_Player%1_").arg(i + 1))->text(),
                 expected[i]);
}

// Without computer players the battle has no link: nothing listens to it.
void TestComBattle::noComputerPlayerNoLink() {
    TGameSettings s;
    s.Player[2].Strength = 5;   // a strength alone makes no computer player
    Battle b(s, questions_);
    QVERIFY(!b.link());
    TGameSettings absent = ComSettings({0, 3, 0, 0}, 10);
    absent.Player[1].Entry = false;
    Battle c(absent, questions_);
    QVERIFY(!c.link());
}

QTEST_MAIN(TestComBattle)
#include "tst_com_battle.moc"
