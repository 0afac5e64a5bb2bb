/*
 * Tests the battle engine's rules through fakes. A local Battle wraps a BattleEngine built over a
 * FakeScreen, FakeSound and ScriptedRandom. Each test drives it by calling GameIdle with a clock
 * moved 51 ms per tick, and by sending FormKeyPress keys taken from AnswerKeyMap. Question files
 * are written into a temporary directory by WriteQuizFile and entered in QuizSlots by UseSlot.
 * Start must come after all settings and slot edits, because later edits never reach a running
 * battle. Tests then read the engine's public state and what the fakes recorded, and Runs packs
 * the per-tick phase log so a whole phase sequence can be compared at once.
 */
#include <QtTest>

#include <bit>
#include <fstream>
#include <memory>

#include "AnswerKeys.h"
#include "BattleEngine.h"
#include "FakeScreen.h"
#include "FakeSound.h"
#include "QuizSlots.h"
#include "ScriptedRandom.h"
#include "Damage.h"

using namespace Controls;

namespace {

// Writes a question file of `count` questions: "<tag>Q<k>" with the correct
// answer "<tag>R<k>" first and four wrong ones; comments may be sprinkled in.
std::string WriteQuizFile(const QTemporaryDir& dir, const std::string& name, const std::string& tag,
                          int count, bool commentsInside = false) {
    // The file is opened in binary mode so the "\r\n" line ends are written byte for byte, with no
    // translation by the platform's text mode.
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream out(path, std::ios::binary);
    // Each record has six lines: question, correct answer, four wrong answers. For tag "A" and
    // count 3 the questions are AQ1..AQ3, the correct answers AR1..AR3, and the wrong ones run
    // from AW1_1 to AW3_4.
    out << "//sample\r\n" << tag << " title\r\n";
    for (int k = 1; k <= count; ++k) {
        out << tag << "Q" << k << "\r\n";
        // With commentsInside on, a "//" line and an empty line come between question and correct
        // answer, and a "/" line follows the second wrong answer. The reader must step over them
        // to rebuild the record, which commentLinesInsideARecord checks.
        if (commentsInside) out << "//between question and answers\r\n\r\n";
        out << tag << "R" << k << "\r\n";
        for (int w = 1; w <= 4; ++w) {
            out << tag << "W" << k << "_" << w << "\r\n";
            if (commentsInside && w == 2) out << "/ a comment between answers\r\n";
        }
    }
    // The stream closes when it leaves scope on return, so the file is complete before any caller
    // hands the path to UseSlot.
    return path;
}

// Players at indices 0 to 2 each own a block of 15 entries in AnswerKeyMap starting at player *
// 15. Index 3 uses the block at 45. The answer index 0 to 4 is added to the block start, so player
// 2, answer 4 reads entry 34 and player 3, answer 2 reads entry 47.
char KeyFor(int player, int answer) {
    return player < 3 ? AnswerKeyMap[player * 15 + answer] : AnswerKeyMap[45 + answer];
}

// One battle window's rules over fakes, with a fake clock.
struct Battle {
    // Read by the engine only at Start. Edits made after Start do not reach a running battle, as
    // battleKeepsItsOwnCopies shows.
    TGameSettings settings;
    // Start passes only Slots to the engine. QuizTotal is kept for the tests' own checks.
    QuizSlots quizSlots;
    FakeScreen screen;
    FakeSound sound;
    // Values queued in next31 or next15 are handed out first, and every draw's width is logged in
    // draws. The fake's fixed sequence takes over once the queue is empty.
    ScriptedRandom random;
    std::unique_ptr<BattleEngine> engine;
    // Only Tick moves this clock, 51 ms at a time. That is the smallest gap tickPacing shows to be
    // due, so every Tick runs exactly one step.
    uint32_t clock = 100000;
    // Pushed before GameIdle runs, so entry n is the phase that the nth tick stepped from.
    std::vector<Phase> phaseOfTick;   // the phase each tick's step ran in

    // Marks the slot loaded, with Used false keeping it loaded but out of the draw. QuizTotal is
    // then rebuilt from all slots, so calls in any order give the same sum. In slotWalk, slot 0
    // (10, unused), slot 1 (3) and slot 3 (5) give 8.
    void UseSlot(int i, const std::string& path, int count, bool used = true) {
        quizSlots.Slots[i].Loaded = true;
        quizSlots.Slots[i].Used = used;
        quizSlots.Slots[i].FileName = path;
        quizSlots.Slots[i].QuizCount = count;
        // Reset before summing, because the total is rebuilt on every call rather than added to.
        quizSlots.QuizTotal = 0;
        for (const auto& s : quizSlots.Slots) quizSlots.QuizTotal += s.Used ? s.QuizCount : 0;
    }
    // Sets Entry for the first players in the list only. Later players keep the Entry they already
    // had, and by default battleKeepsItsOwnCopies sees four entered.
    void Players(std::initializer_list<bool> entries) {
        int i = 0;
        for (bool e : entries) settings.Player[i++].Entry = e;
    }
    // Builds a fresh engine from the current settings and slots, replacing any engine built
    // before. All setup has to come before this call.
    void Start() { engine = std::make_unique<BattleEngine>(settings, quizSlots.Slots, screen, sound, random); }
    // GameIdle's result is returned unchanged. Tests read it as "a step ran", as tickPacing does,
    // and expect false once the window is closing.
    bool Tick() {
        clock += 51;
        phaseOfTick.push_back(engine->Parameter.gamemode);
        return engine->GameIdle(clock);
    }
    // Ticks until the phase is reached; the number of ticks it took.
    int RunUntil(Phase phase, int maxTicks = 20000) {
        // Stops at maxTicks without failing and returns 0 if already in the phase. Callers that
        // need the phase must check it or compare the count.
        int n = 0;
        while (engine->Parameter.gamemode != phase && n < maxTicks) {
            Tick();
            ++n;
        }
        return n;
    }
    // The cast passes codes above 127, such as 0xC1, as their byte value rather than as a negative
    // char.
    void Key(char c) { engine->FormKeyPress(static_cast<uint8_t>(c)); }
    // A wrong answer index for the current question.
    int Wrong() const { return (engine->CorrectAnswer + 1) % 5; }
};

// Phase runs as (phase, ticks) in the order they happened.
std::vector<std::pair<Phase, int>> Runs(const std::vector<Phase>& phases) {
    // Run-length encoding: {A, A, B, A} becomes {(A,2), (B,1), (A,1)}. A phase entered again later
    // starts a new run rather than adding to an old one.
    std::vector<std::pair<Phase, int>> runs;
    for (Phase p : phases) {
        if (!runs.empty() && runs.back().first == p)
            ++runs.back().second;
        else
            runs.push_back({p, 1});
    }
    return runs;
}

}  // namespace

// All tests share one temporary directory and one three-question file. Tests that need other files
// write them under their own names, or into their own directory as fileGoneDuringBattle does.
class TestBattle : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Written once by initTestCase with tag "A", so every question drawn from it starts with "AQ",
    // which battleKeepsItsOwnCopies checks.
    std::string file3_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // A failed isValid stops the whole run before any test writes into a directory that is not
        // there.
        file3_ = WriteQuizFile(dir_, "three.txt", "A", 3);
    }

    // A step is due when now - last, in unsigned 32-bit arithmetic, is at least 51. 0xFFFFFFF0 to
    // 0x30 is 0x40, which is 64 ms and due. 0xFFFFFFF0 to 0x22 is 0x32, which is 50 ms and not
    // due. Equal readings give 0 and are not due.
    void tickPacing_data() {
        QTest::addColumn<uint>("last");
        QTest::addColumn<uint>("now");
        QTest::addColumn<bool>("steps");
        QTest::newRow("50 ms later") << 1000u << 1050u << false;
        QTest::newRow("51 ms later") << 1000u << 1051u << true;
        QTest::newRow("same ms") << 1000u << 1000u << false;
        QTest::newRow("across the wrap, 64 ms") << 0xFFFFFFF0u << 0x30u << true;
        QTest::newRow("across the wrap, 50 ms") << 0xFFFFFFF0u << 0x22u << false;
    }
    // GameIdle takes two readings here: the first decides whether a step is due, and the second is
    // the one stored in LastTickTime. When nothing is due, LastTickTime stays as it was and
    // MillisecondsUntilDue gives the rest of the 51 ms, for example 1 after 50 ms.
    void tickPacing() {
        QFETCH(uint, last);
        QFETCH(uint, now);
        QFETCH(bool, steps);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.engine->LastTickTime = last;
        QCOMPARE(b.engine->GameIdle(now, now + 2), steps);
        // The first step of a new round moves RoundStart to ReadyWait.
        QCOMPARE(b.engine->Parameter.gamemode, steps ? Phase::ReadyWait : Phase::RoundStart);
        QCOMPARE(b.engine->LastTickTime, steps ? now + 2 : last);
        if (!steps) QCOMPARE(b.engine->MillisecondsUntilDue(now), 51u - (now - last));
        else QCOMPARE(b.engine->MillisecondsUntilDue(now + 2), 51u);
    }

    // A new engine starts its counters at 0, so a first reading of 51 is already 51 ms past
    // LastTickTime and steps at once.
    void freshWindowStartsCountersAtZero() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        QCOMPARE(b.engine->LastTickTime, 0u);
        QCOMPARE(b.engine->WaitCounter, 0u);
        QCOMPARE(b.engine->ShakeCounter, 0u);
        QVERIFY(b.engine->GameIdle(51));   // the very first tick is due at once
    }

    // A time-out with the time-out damage rule visits every phase of one
    // question except AfterCorrect; a correct answer visits it.
    void phaseTicks_timeOut() {
        // With AnswerTime 1 the countdown lasts 20 ticks, in line with the 20-ticks-per-second
        // rate that phaseTicks_answerTimeScalesCountdown checks. TimeoutDamage sends the decision
        // on to Damage and Shake.
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.settings.AnswerTime = 1;
        b.settings.TimeoutDamage = true;
        b.Start();
        b.RunUntil(Phase::Defeat);
        b.Tick();   // the defeat check itself
        const std::vector<std::pair<Phase, int>> expected = {
            {Phase::RoundStart, 1},    {Phase::ReadyWait, 11}, {Phase::Fill, 25},
            {Phase::QuestionStart, 1}, {Phase::Reveal, 31},    {Phase::Countdown, 20},
            {Phase::TimeOver, 1},      {Phase::SecondBuzzer, 5}, {Phase::Decision, 41},
            {Phase::Damage, 1},        {Phase::Shake, 9},      {Phase::Settle, 6},
            {Phase::Defeat, 1}};
        // The phase before each tick is logged, so the first entry is RoundStart and the defeat
        // check's own tick is the final run.
        QCOMPARE(Runs(b.phaseOfTick), expected);
        // Both players still stand after one time-out, so the defeat check leads back to
        // QuestionStart for the second question.
        QCOMPARE(b.engine->Parameter.gamemode, Phase::QuestionStart);
    }

    // The countdown runs 20 ticks for each second of AnswerTime: 1 s is 20 ticks, 7 s is 140 and
    // 20 s is 400.
    void phaseTicks_answerTimeScalesCountdown_data() {
        QTest::addColumn<int>("answerTime");
        QTest::newRow("1 s") << 1;
        QTest::newRow("7 s") << 7;
        QTest::newRow("20 s") << 20;
    }
    void phaseTicks_answerTimeScalesCountdown() {
        QFETCH(int, answerTime);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.settings.AnswerTime = static_cast<int16_t>(answerTime);
        b.Start();
        // Both timer bars take their maximum, AnswerTime × 1000 ms, when the engine is built and
        // before any tick.
        QCOMPARE(b.screen.maximum[TimerBar(0)], answerTime * 1000);
        QCOMPARE(b.screen.maximum[TimerBar(1)], answerTime * 1000);
        b.RunUntil(Phase::Countdown);
        QCOMPARE(b.RunUntil(Phase::TimeOver), 20 * answerTime);
        // The bar has run down to 0 by the tick that reaches TimeOver.
        QCOMPARE(b.screen.position[TimerBar(0)], 0);
    }

    void phaseTicks_correctAnswerAndRoundEnd() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.Start();
        // The answer has to come during Countdown, since only then does the key set the phase to
        // AfterCorrect.
        b.RunUntil(Phase::Countdown);
        b.engine->Player[1].Vitality = 1;   // the next blow fells player 2
        // Cleared so that only the ticks after the answer are counted. The key itself moves the
        // phase without a tick.
        b.phaseOfTick.clear();
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::AfterCorrect);
        b.RunUntil(Phase::RestartWait);
        const std::vector<std::pair<Phase, int>> expected = {
            {Phase::AfterCorrect, 31}, {Phase::Damage, 1}, {Phase::Shake, 9}, {Phase::Settle, 6},
            {Phase::Defeat, 1},        {Phase::Result, 1}, {Phase::Wins, 21}};
        QCOMPARE(Runs(b.phaseOfTick), expected);
        // A hundred more ticks leave the phase unchanged, because only a key press leaves
        // RestartWait.
        for (int i = 0; i < 100; ++i) b.Tick();
        QCOMPARE(b.engine->Parameter.gamemode, Phase::RestartWait);   // waits for a key
    }

    // Checks the texts and bars one round shows with two players and an AnswerTime of 1 s.
    void roundTexts() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.settings.AnswerTime = 1;
        b.Start();
        // Panels of players who did not enter are hidden when the engine is built.
        QCOMPARE(b.screen.visible[PlayerPanel(2)], false);
        QCOMPARE(b.screen.visible[PlayerPanel(3)], false);
        QCOMPARE(b.engine->EntryCount, int16_t(2));
        b.Tick();
        QCOMPARE(b.screen.Caption(ReadyPanel), std::string("Ready?"));
        QVERIFY(b.screen.Shown(ReadyPanel));
        QCOMPARE(b.screen.Caption(ComboLabel(0)), std::string("0連"));
        // A player with no answers shows "---", matching the -1 that CorrectRate returns for an
        // AnswerCount of 0 in countersSaturate.
        QCOMPARE(b.screen.Caption(RateLabel(3)), std::string("---％"));
        b.RunUntil(Phase::Fill);
        // Fill raises each entered player's vitality by 40 per tick, so 25 ticks reach 1000.
        // Players who did not enter stay at 0.
        for (int t = 1; t <= 25; ++t) {
            b.Tick();
            QCOMPARE(b.engine->Player[0].Vitality, int16_t(40 * t));
        }
        QCOMPARE(b.engine->Player[2].Vitality, int16_t(0));
        QVERIFY(!b.screen.Shown(ReadyPanel));
        // A full bar covers pixels 0 to 111 of the box. No pixels are painted in the box of a
        // player who did not enter.
        QVERIFY(b.screen.Filled(VitalityBox(0), 0, 111, Colour::Vitality));
        QVERIFY(!b.screen.pixels.count(VitalityBox(2)));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::QuestionStart);
        b.Tick();
        // The question number caption is set by the tick that runs QuestionStart.
        QCOMPARE(b.screen.Caption(QuestionNumber), std::string("第1問"));
        b.RunUntil(Phase::TimeOver);
        b.Tick();
        // The time-over caption is shown by the tick that runs TimeOver, not at the moment the
        // phase is entered.
        QCOMPARE(b.screen.Caption(GameOverPanel), std::string("時 間 切 れ"));
        QVERIFY(b.screen.Shown(GameOverPanel));
        b.RunUntil(Phase::Defeat);   // no damage rule: straight from the decision to the defeats
        QVERIFY(!b.screen.Shown(GameOverPanel));
        b.Tick();
        QCOMPARE(b.engine->Parameter.gamemode, Phase::QuestionStart);
        b.Tick();
        QCOMPARE(b.screen.Caption(QuestionNumber), std::string("第2問"));
    }

    // What the main window does to its settings and slots after the start
    // reaches no running battle.
    void battleKeepsItsOwnCopies() {
        // After Start the test sets a 20 s answer time, takes out player 2, and empties the slot.
        // The battle still draws from file "A" with no message, counts 2 s (40 ticks), and keeps
        // four entries.
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.settings.AnswerTime = 2;
        b.Start();
        b.settings.AnswerTime = 20;
        b.settings.Player[1].Entry = false;
        b.quizSlots.Slots[0] = TQuizSlot{};
        b.quizSlots.QuizTotal = 0;
        b.RunUntil(Phase::Countdown);
        QVERIFY(b.screen.messages.empty());
        QCOMPARE(b.screen.Caption(QuestionRow(0)).substr(0, 2), std::string("AQ"));
        QCOMPARE(b.RunUntil(Phase::TimeOver), 20 * 2);
        QCOMPARE(b.engine->EntryCount, int16_t(4));
    }

    // Forces gamemode to the raw value 5. The test expects the error caption after the next ticks,
    // with gamemode left as it was.
    void unknownPhaseShowsError() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.engine->Parameter.gamemode = static_cast<Phase>(5);
        b.Tick();
        b.Tick();
        QCOMPARE(b.screen.windowCaption, std::string("エラー：gamemode異常値"));
        QCOMPARE(b.engine->Parameter.gamemode, static_cast<Phase>(5));
        // Escape (ASCII 27) still closes the window from this state.
        b.Key(27);
        QCOMPARE(b.screen.closeRequests, 1);
    }

    // Ends a round by a time-out that fells the marked players.
    void results_data() {
        QTest::addColumn<int>("entries");    // players 1..n take part
        QTest::addColumn<int>("fallers");    // players 1..m have 1 vitality left
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("wins");   // DeadPanel captions of the entered players
        // The points column is the font size of the centre panel. It is only checked when it is
        // not 48, and 48 is then seen restored after the rematch key.
        QTest::newRow("alone") << 1 << 1 << "それまで！" << 48 << "";
        QTest::newRow("one of two falls") << 2 << 1 << "勝負あった！" << 48 << "0勝,1勝";
        QTest::newRow("two of three fall") << 3 << 2 << "勝負あった！" << 48 << "0勝,0勝,1勝";
        QTest::newRow("everybody falls") << 2 << 2 << "そして誰もいなくなった．．．" << 24 << "0勝,0勝";
    }
    void results() {
        QFETCH(int, entries);
        QFETCH(int, fallers);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(QString, wins);
        Battle b;
        b.UseSlot(0, file3_, 3);
        for (int i = 0; i < 4; ++i) b.settings.Player[i].Entry = i < entries;
        b.settings.AnswerTime = 1;
        b.settings.TimeoutDamage = true;
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Time-out damage is what fells these players, since 1 vitality is left to each of them.
        for (int i = 0; i < fallers; ++i) b.engine->Player[i].Vitality = 1;
        // survivors do not pay the time-out: they answer wrong without penalty
        for (int i = fallers; i < entries; ++i) b.Key(KeyFor(i, b.Wrong()));
        // RunUntil stops on entering Result, and the next tick runs that step, which sets the
        // text, the font size and the RoundEnd cue.
        b.RunUntil(Phase::Result);
        b.Tick();
        QCOMPARE(QString::fromStdString(b.screen.Caption(ReadyPanel)), text);
        QVERIFY(b.screen.Shown(ReadyPanel));
        if (points != 48) QCOMPARE(b.screen.fontPoints[ReadyPanel], points);
        QCOMPARE(b.sound.played.back(), Cue::RoundEnd);
        b.RunUntil(Phase::RestartWait);
        QStringList shown;
        for (int i = 0; i < entries; ++i)
            if (b.screen.Shown(DeadPanel(i)))
                shown << QString::fromStdString(b.screen.Caption(DeadPanel(i)));
        // With one entrant, the fallen player's panel shows the cause of death, a time-out,
        // instead of a win count.
        QCOMPARE(shown.join(','), wins.isEmpty() ? (entries == 1 ? QString("病 死") : QString()) : wins);
        QVERIFY(b.screen.Shown(RestartHint));
        QCOMPARE(b.engine->Tag, AnswerState::RestartWait);

        // Rematch: other keys wait, space starts round two with the wins kept.
        b.Key('x');
        // An answer key in RestartWait also leaves both the phase and Tag unchanged.
        b.Key(KeyFor(0, 0));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::RestartWait);
        QCOMPARE(b.engine->Tag, AnswerState::RestartWait);
        std::vector<int16_t> winsBefore;
        for (const auto& p : b.engine->Player) winsBefore.push_back(p.Wins);
        // Space restarts inside FormKeyPress, with no tick needed: Tag is Closed and the phase is
        // RoundStart straight away.
        b.Key(' ');
        QCOMPARE(b.engine->Tag, AnswerState::Closed);
        QCOMPARE(b.engine->Parameter.gamemode, Phase::RoundStart);
        QCOMPARE(b.screen.fontPoints[ReadyPanel], 48);
        QVERIFY(!b.screen.Shown(ReadyPanel));
        QVERIFY(!b.screen.Shown(RestartHint));
        // The whole 0 to 111 span painted in the button face colour means the bar is cleared until
        // the next Fill.
        QVERIFY(b.screen.Filled(VitalityBox(0), 0, 111, Colour::ButtonFace));
        // After the first tick of the new round, wins are kept while vitality, Dead and the death
        // panels are reset.
        b.Tick();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(b.engine->Player[i].Wins, winsBefore[i]);
            QCOMPARE(b.engine->Player[i].Vitality, int16_t(0));
            QVERIFY(!b.engine->Player[i].Dead);
            QVERIFY(!b.screen.Shown(DeadPanel(i)));
            QCOMPARE(b.screen.Caption(DeadPanel(i)), std::string());
        }
        QCOMPARE(b.screen.Caption(ReadyPanel), std::string("Ready?"));
    }

    void returnKeyAlsoRestarts() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        // Both values are set by hand to match what a finished round leaves, so the key handler
        // sees the restart state.
        b.engine->Parameter.gamemode = Phase::RestartWait;
        b.engine->Tag = AnswerState::RestartWait;
        // Key 13 (carriage return) restarts just as space does.
        b.Key(13);
        QCOMPARE(b.engine->Parameter.gamemode, Phase::RoundStart);
    }

    // The integer value of each phase serves as the row name.
    void escapeClosesFromAnyPhase_data() {
        QTest::addColumn<int>("phase");
        for (Phase p : {Phase::ReadyWait, Phase::Fill, Phase::Countdown, Phase::Decision, Phase::RestartWait})
            QTest::newRow(qPrintable(QString::number(static_cast<int>(p)))) << static_cast<int>(p);
    }
    void escapeClosesFromAnyPhase() {
        QFETCH(int, phase);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(static_cast<Phase>(phase));
        // Escape works in every listed phase. The test expects one close request, sound stopped at
        // least once, and Closing set.
        b.Key(27);
        QCOMPARE(b.screen.closeRequests, 1);
        QVERIFY(b.sound.stops >= 1);
        QVERIFY(b.engine->Closing());
        const Phase before = b.engine->Parameter.gamemode;
        // Once closing, GameIdle returns false and the phase no longer moves.
        QVERIFY(!b.Tick());
        QCOMPARE(b.engine->Parameter.gamemode, before);
    }

    void sitOut_data() {
        QTest::addColumn<int>("marked");     // bit i: player i has Skip
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("locked");     // expected Locked bits among entered players
        // When every entered player is marked, nobody sits out: "both of two" and "all three"
        // expect no Locked bits. Otherwise exactly the marked players sit out.
        QTest::newRow("both of two marked") << 0b11 << 2 << 0b00;
        QTest::newRow("one of two marked") << 0b10 << 2 << 0b10;
        QTest::newRow("two of three marked") << 0b101 << 3 << 0b101;
        QTest::newRow("all three marked") << 0b111 << 3 << 0b000;
    }
    void sitOut() {
        QFETCH(int, marked);
        QFETCH(int, entries);
        QFETCH(int, locked);
        Battle b;
        b.UseSlot(0, file3_, 3);
        for (int i = 0; i < 4; ++i) b.settings.Player[i].Entry = i < entries;
        b.Start();
        // Marks are set while in QuestionStart, so the next tick, the QuestionStart step, turns
        // them into Locked.
        b.RunUntil(Phase::QuestionStart);
        for (int i = 0; i < 4; ++i) b.engine->Player[i].Skip = (marked >> i) & 1;
        b.Tick();
        for (int i = 0; i < entries; ++i) {
            const bool sits = (locked >> i) & 1;
            QCOMPARE(b.engine->Player[i].Locked, sits);
            // Skip is cleared by that step whether or not the player ended up sitting out.
            QVERIFY(!b.engine->Player[i].Skip);
            QCOMPARE(b.screen.Shown(DamagePanel(i)), sits);
            if (sits) {
                QCOMPARE(b.screen.Caption(DamagePanel(i)), std::string("休戦中"));
                QCOMPARE(b.screen.fontColor[DamagePanel(i)], Colour::SitOutText);
            }
        }
        // Players who did not enter are Locked whatever their mark.
        for (int i = entries; i < 4; ++i) QVERIFY(b.engine->Player[i].Locked);
    }

    void shakeMovesOnlyHitPanels() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, true, false});
        b.settings.AnswerTime = 1;
        b.settings.TimeoutDamage = true;
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Player 2 escapes the time-out damage by answering, so only players 1 and 3 are hit.
        // Player 4 did not enter.
        b.Key(KeyFor(1, b.Wrong()));   // player 2 answered: no time-out penalty
        b.RunUntil(Phase::Shake);
        // Cleared on entering Shake so that only the moves made by the shake ticks are collected.
        b.screen.log.clear();
        b.RunUntil(Phase::Settle);
        std::vector<std::string> tops;
        for (const auto& line : b.screen.log)
            if (line.rfind("top ", 0) == 0) tops.push_back(line);
        std::vector<std::string> expected;
        // Eight shake steps alternate the hit panels between 270 and 290. All four panels then go
        // back to 280, and ShakeCounter is back at 0.
        for (int step = 0; step < 8; ++step) {
            const int top = step % 2 ? 290 : 270;
            expected.push_back("top " + Name(PlayerPanel(0)) + "=" + std::to_string(top));
            expected.push_back("top " + Name(PlayerPanel(2)) + "=" + std::to_string(top));
        }
        for (int i = 0; i < 4; ++i) expected.push_back("top " + Name(PlayerPanel(i)) + "=280");
        QCOMPARE(tops, expected);
        QCOMPARE(b.engine->ShakeCounter, 0u);
    }

    void recoveryOnlySkipsSoundAndShake() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        // Alone, a correct answer attacks nobody, so the only change queued is the player's own
        // recovery.
        b.Players({true, false, false, false});
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Lowered so a recovery has room to show as a rise.
        b.engine->Player[0].Vitality = 500;
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        // A negative Pending is a queued gain, and a positive one a queued loss.
        QVERIFY(b.engine->Player[0].Pending < 0);
        b.RunUntil(Phase::Damage);
        b.sound.played.clear();
        b.screen.log.clear();
        // With only a recovery, one Damage tick moves straight to Settle and plays no cue.
        b.Tick();
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Settle);
        QVERIFY(b.engine->Player[0].Vitality > 500);
        QVERIFY(b.sound.played.empty());
        b.RunUntil(Phase::Defeat);
        // No panel is moved at any point up to the defeat check, since there is no shake.
        for (const auto& line : b.screen.log) QVERIFY2(line.rfind("top ", 0) != 0, line.c_str());
    }

    // ---- judging ----

    void correctAnswerWinsAndClosesAnswering() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::Countdown);
        QCOMPARE(b.engine->Tag, AnswerState::Answering);
        const int right = b.engine->CorrectAnswer;
        // Player 3's key on the correct line closes answering at once, with no tick needed.
        b.Key(KeyFor(2, right));
        QCOMPARE(b.engine->Tag, AnswerState::Closed);
        QCOMPARE(b.engine->Parameter.gamemode, Phase::AfterCorrect);
        // The chosen line takes the answering player's colour.
        QCOMPARE(b.screen.fontColor[AnswerLine(right)], Colour::Player3Answer);
        QVERIFY(b.screen.Shown(CorrectMark));
        QCOMPARE(b.screen.top[CorrectMark], right * 24 + 5);
        QCOMPARE(b.screen.Caption(ComboLabel(2)), std::string("1連"));
        QCOMPARE(b.screen.Caption(RateLabel(2)), std::string("100％"));
        // keys after it are dropped
        b.Key(KeyFor(0, right));
        // Keys that arrive after answering closes are not counted as answers.
        QCOMPARE(b.engine->Player[0].AnswerCount, uint16_t(0));
    }

    void secondKeyOfSamePlayerChangesNothing() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Only a player's first key in a question counts.
        b.Key(KeyFor(0, b.Wrong()));
        const auto played = b.sound.played.size();
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        b.Key(static_cast<char>(0xC1));   // the kana of the same key
        QCOMPARE(b.engine->Player[0].AnswerCount, uint16_t(1));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
        // The later keys play no cue and change neither the phase nor the marks.
        QCOMPARE(b.sound.played.size(), played);
        QVERIFY(!b.screen.Shown(CorrectMark));
    }

    void twoPlayersOnTheSameWrongAnswer() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::Countdown);
        const int wrong = b.Wrong();
        b.Key(KeyFor(0, wrong));
        b.Key(KeyFor(3, wrong));
        QVERIFY(b.screen.Shown(IncorrectMark(wrong)));
        // A line chosen by several players takes the colour of the last of them, here Player4.
        QCOMPARE(b.screen.fontColor[AnswerLine(wrong)], Colour::Player4Answer);
        // Every wrong answer plays its own Incorrect cue.
        QCOMPARE(b.sound.Count(Cue::Incorrect), 2);
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
        QCOMPARE(b.screen.Caption(ComboLabel(3)), std::string("0連"));
        QCOMPARE(b.screen.Caption(RateLabel(3)), std::string("0％"));
    }

    void lastWrongAnswerEndsQuestionAtOnce() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        // Players 1 and 3 are the only entrants, so the second wrong answer leaves nobody still
        // answering.
        b.Players({true, false, true, false});
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.Key(KeyFor(0, b.Wrong()));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
        b.Key(KeyFor(2, b.Wrong()));
        // The phase jumps to TimeOver at once, while Tag stays Answering until the TimeOver step
        // runs.
        QCOMPARE(b.engine->Parameter.gamemode, Phase::TimeOver);
        QCOMPARE(b.engine->Tag, AnswerState::Answering);
        b.Tick();
        QCOMPARE(b.screen.Caption(GameOverPanel), std::string("全  滅"));
        // The third Incorrect cue comes from the time-over step itself.
        QCOMPARE(b.sound.Count(Cue::Incorrect), 3);
    }

    void singlePlayersWrongAnswer() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        // Player 3 is the only entrant.
        b.Players({false, false, true, false});
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.sound.played.clear();
        b.Key(KeyFor(2, b.Wrong()));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::TimeOver);
        // A single player's wrong answer costs vitality even with WrongDamage off.
        QVERIFY(b.engine->Player[2].Pending > 0);   // costs vitality with every rule off
        QVERIFY(b.screen.Caption(DamagePanel(2)).ends_with(" Damage"));
        // The stale caption is erased from the fake so that the empty-caption check below can only
        // pass if the step leaves it unset.
        b.screen.caption.erase(GameOverPanel);
        b.Tick();
        QVERIFY(!b.screen.Shown(GameOverPanel));   // no "全  滅" alone
        QCOMPARE(b.screen.Caption(GameOverPanel), std::string());
        b.RunUntil(Phase::Damage);   // the decision goes on to the damage step
        // The answer's cue, then the two that the time-out path plays, as in cuesOfATimeOut.
        // RunUntil stops on entering Damage, before any Hit.
        QCOMPARE(b.sound.played, (std::vector<Cue>{Cue::Incorrect, Cue::Incorrect, Cue::Incorrect}));
    }

    void ignoredPlayers_data() {
        QTest::addColumn<int>("who");
        QTest::addColumn<QString>("why");
        QTest::newRow("absent") << 1 << "absent";
        QTest::newRow("dead") << 0 << "dead";
        QTest::newRow("sitting out") << 3 << "skip";
    }
    void ignoredPlayers() {
        QFETCH(int, who);
        QFETCH(QString, why);
        Battle b;
        b.UseSlot(0, file3_, 3);
        // For "absent", player 2 does not enter. The others enter and are ignored through the
        // marks set below.
        b.Players({true, why != "absent", true, true});
        b.Start();
        b.RunUntil(Phase::QuestionStart);
        // Marks are set during QuestionStart so that the next question's setup sees them.
        if (why == "dead") {
            b.engine->Player[who].Dead = true;
            b.engine->Player[who].Vitality = 0;
        }
        if (why == "skip") b.engine->Player[who].Skip = true;
        b.RunUntil(Phase::Countdown);
        // A correct key from an ignored player changes nothing: the phase stays, answering stays
        // open, and no answer is counted.
        b.Key(KeyFor(who, b.engine->CorrectAnswer));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
        QCOMPARE(b.engine->Tag, AnswerState::Answering);
        QCOMPARE(b.engine->Player[who].AnswerCount, uint16_t(0));
        QVERIFY(!b.screen.Shown(CorrectMark));
    }

    // ---- the answer shown when nobody found it ----

    // Two players, or one; the question ends by time or by everyone
    // answering wrong. With the choice on, the ring stands on the correct
    // line from the time-over step until the next question clears it; with
    // it off, the ring is never touched.
    void answerRingAfterLostQuestion_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("allWrong");
        QTest::addColumn<bool>("showAnswer");
        QTest::newRow("time over, on") << 2 << false << true;
        QTest::newRow("time over, off") << 2 << false << false;
        QTest::newRow("all wrong, on") << 2 << true << true;
        QTest::newRow("all wrong, off") << 2 << true << false;
        QTest::newRow("single player wrong, on") << 1 << true << true;
        QTest::newRow("single player wrong, off") << 1 << true << false;
        QTest::newRow("single player time over, on") << 1 << false << true;
    }
    // The log is cleared at Countdown so the "off" rows can check that the ring was never shown or
    // moved after this point.
    void answerRingAfterLostQuestion() {
        QFETCH(int, players);
        QFETCH(bool, allWrong);
        QFETCH(bool, showAnswer);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, players == 2, false, false});
        b.settings.AnswerTime = 1;
        b.settings.ShowAnswer = showAnswer;
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.screen.log.clear();
        const int right = b.engine->CorrectAnswer;
        if (allWrong) {
            for (int p = 0; p < players; ++p) b.Key(KeyFor(p, b.Wrong()));
            QCOMPARE(b.engine->Parameter.gamemode, Phase::TimeOver);
        } else {
            b.RunUntil(Phase::TimeOver);
        }
        QVERIFY(!b.screen.Shown(CorrectMark));   // not before the time-over step
        b.Tick();
        QCOMPARE(b.screen.Shown(CorrectMark), showAnswer);
        if (showAnswer) QCOMPARE(b.screen.top[CorrectMark], right * 24 + 5);
        // It stays through the buzzer and the pause, and goes with the next question.
        b.RunUntil(Phase::Decision);
        // RunUntil goes through Decision first, so the ring is checked after the buzzer and the
        // pause.
        b.RunUntil(Phase::Defeat);
        QCOMPARE(b.screen.Shown(CorrectMark), showAnswer);
        // The next question only comes if player 1 survived. The ring must then be gone by Reveal.
        if (b.engine->Player[0].Vitality > 0) {
            b.RunUntil(Phase::Reveal);
            QVERIFY(!b.screen.Shown(CorrectMark));
        }
        if (!showAnswer) {
            for (const auto& line : b.screen.log) {
                QVERIFY2(line != "show CorrectMark[0]", line.c_str());
                QVERIFY2(line.rfind("top CorrectMark", 0) != 0, line.c_str());
            }
        }
        // The answer line keeps the colours of the players who chose it; the
        // correct line is not coloured by the ring.
        if (!allWrong) QCOMPARE(b.screen.fontColor[AnswerLine(right)], Colour::WindowText);
    }

    // ---- penalty rules ----

    // Four players; Player4 sits this question out, Player1 answers wrong,
    // Players 2 and 3 give no answer before time runs out.
    void skipRulesMarkOnlyPlayersStillAnswering_data() {
        QTest::addColumn<bool>("wrongSkip");
        QTest::addColumn<bool>("timeoutSkip");
        QTest::addColumn<int>("marked");   // bit i: Player i+1 sits out the next question
        // The wrong-answer rule marks player 1 (bit 0). The time-out rule marks players 2 and 3,
        // who were still answering (bits 1 and 2). Player 4, who sat out, is never marked.
        QTest::newRow("no rule") << false << false << 0b0000;
        QTest::newRow("wrong answer") << true << false << 0b0001;
        QTest::newRow("time-out") << false << true << 0b0110;
        QTest::newRow("both") << true << true << 0b0111;
    }
    void skipRulesMarkOnlyPlayersStillAnswering() {
        QFETCH(bool, wrongSkip);
        QFETCH(bool, timeoutSkip);
        QFETCH(int, marked);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.settings.WrongSkip = wrongSkip;
        b.settings.TimeoutSkip = timeoutSkip;
        b.settings.AnswerTime = 1;
        b.Start();
        b.RunUntil(Phase::QuestionStart);
        b.engine->Player[3].Skip = true;
        b.RunUntil(Phase::Countdown);
        // The mark set during QuestionStart has become Locked by the time answering opens.
        QVERIFY(b.engine->Player[3].Locked);
        b.Key(KeyFor(0, b.Wrong()));
        b.RunUntil(Phase::SecondBuzzer);
        for (int i = 0; i < 4; ++i) QCOMPARE(b.engine->Player[i].Skip, bool((marked >> i) & 1));

        // The next question: the marked players sit it out, everyone else answers.
        b.RunUntil(Phase::Countdown);
        for (int i = 0; i < 4; ++i) {
            const bool sits = (marked >> i) & 1;
            QCOMPARE(b.engine->Player[i].Locked, sits);
            QCOMPARE(b.screen.Shown(DamagePanel(i)), sits);
            if (sits) QCOMPARE(b.screen.Caption(DamagePanel(i)), std::string("休戦中"));
        }
        // Picks the lowest marked player. The added bit 4 makes an empty mask give 4, for example
        // 0b0110 → 1 and 0b0000 → 4, and 4 skips the check.
        const int sittingOut = std::countr_zero(unsigned(marked | 0b10000));
        if (sittingOut < 4) {
            const uint16_t answersBefore = b.engine->Player[sittingOut].AnswerCount;
            b.Key(KeyFor(sittingOut, b.engine->CorrectAnswer));
            QCOMPARE(b.engine->Player[sittingOut].AnswerCount, answersBefore);
            QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
        }
    }

    void deadPlayerIsLeftOutSittingOutPlayerIsAttacked() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::QuestionStart);
        // Dead is set at QuestionStart so the question's setup sees it.
        b.engine->Player[2].Dead = true;
        b.engine->Player[2].Vitality = 0;
        b.engine->Player[3].Skip = true;
        b.RunUntil(Phase::Countdown);
        b.random.draws.clear();
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        // Player1's recovery, attacks on Player2 and Player4: nothing for Player3.
        QCOMPARE(b.random.draws, (std::vector<std::string>{"15", "15", "15"}));
        // The dead player gets no draw, no Pending and no damage panel. The player who sits out is
        // still attacked.
        QCOMPARE(b.engine->Player[2].Pending, int16_t(0));
        QVERIFY(!b.screen.Shown(DamagePanel(2)));
        QVERIFY(b.engine->Player[3].Pending > 0);
        QVERIFY(b.screen.Shown(DamagePanel(3)));
        // The damage caption is Pending followed by " Damage".
        QCOMPARE(b.screen.Caption(DamagePanel(3)), std::to_string(b.engine->Player[3].Pending) + " Damage");
    }

    void everyoneWrongChargesNoTimeoutPenalty() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.settings.TimeoutDamage = true;
        b.settings.TimeoutSkip = true;
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Two wrong answers from the only two entrants end the question before time runs out.
        b.Key(KeyFor(0, b.Wrong()));
        b.Key(KeyFor(1, b.Wrong()));
        QCOMPARE(b.engine->Parameter.gamemode, Phase::TimeOver);
        b.random.draws.clear();
        b.Tick();
        // The time-over step draws nothing, because nobody was still answering when time ended.
        QVERIFY(b.random.draws.empty());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(b.engine->Player[i].Pending, int16_t(0));
            QVERIFY(!b.engine->Player[i].Skip);
        }
        b.RunUntil(Phase::Defeat);
        QCOMPARE(b.sound.Count(Cue::Hit), 0);
        // Vitality stays at the full 1000 from Fill, and no Hit cue is played.
        QCOMPARE(b.engine->Player[0].Vitality, int16_t(1000));
    }

    // An attack with almost no time left amounts to nothing, and says so.
    void zeroAttackShowsZeroDamage() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.settings.Player[0].Level = 1;
        b.settings.Player[1].Level = 5;
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.engine->Parameter.TimeLeft = 50;
        // One 15-bit draw per entered player in index order. The answerer's draw, 0, goes to
        // recovery, and the others, 32767, go to attacks.
        b.random.next15 = {0, 32767, 32767, 32767};
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        // With 50 ms left the attack rounds to 0, yet the panel still shows it in the damage
        // colour.
        QCOMPARE(b.engine->Player[1].Pending, int16_t(0));
        QVERIFY(b.screen.Shown(DamagePanel(1)));
        QCOMPARE(b.screen.Caption(DamagePanel(1)), std::string("0 Damage"));
        QCOMPARE(b.screen.fontColor[DamagePanel(1)], Colour::Damage);
    }

    // ---- drawing and display ----

    void slotWalk() {
        Battle b;
        const std::string ten = WriteQuizFile(dir_, "s0.txt", "S0_", 10);
        const std::string three = WriteQuizFile(dir_, "s1.txt", "S1_", 3);
        const std::string five = WriteQuizFile(dir_, "s3.txt", "S3_", 5);
        b.UseSlot(0, ten, 10, false);
        b.UseSlot(1, three, 3);
        b.UseSlot(3, five, 5);
        // Slot 0 is loaded but unused, so only 3 + 5 questions can be drawn.
        QCOMPARE(b.quizSlots.QuizTotal, 8);
        b.Start();
        const char* expected[] = {"S1_Q1", "S1_Q2", "S1_Q3", "S3_Q1", "S3_Q2", "S3_Q3", "S3_Q4", "S3_Q5"};
        for (int k = 1; k <= 8; ++k) {
            // A value of k - 1 + 8000 gives k = value % 8 + 1. k = 1..3 walk slot 1, and k = 4..8
            // walk slot 3's questions 1..5.
            b.random.next31 = {k - 1 + 8 * 1000};   // k = r mod 8 + 1
            b.engine->DrawQuestion();
            QCOMPARE(b.engine->QuizText, std::string(expected[k - 1]));
            // The correct text swaps Q for R and keeps the question's number: "S3_Q2" gives
            // "S3_R2" (k = 5, 5 - 3 = 2).
            QCOMPARE(b.engine->AnswerText[b.engine->CorrectAnswer], "S" + std::string(expected[k - 1]).substr(1, 2) + "R" + std::to_string(k <= 3 ? k : k - 3));
        }
    }

    void commentLinesInsideARecord() {
        Battle b;
        const std::string path = WriteQuizFile(dir_, "comments.txt", "C", 2, true);
        b.UseSlot(0, path, 2);
        b.Start();
        // A value of 1 with 2 questions gives k = 2. The shuffle's draws then come from the fake's
        // fixed sequence.
        b.random.next31 = {1};
        b.engine->DrawQuestion();
        QCOMPARE(b.engine->QuizText, std::string("CQ2"));
        std::vector<std::string> answers(b.engine->AnswerText.begin(), b.engine->AnswerText.end());
        // Sorted so that the set of answers is compared whatever order the shuffle left.
        std::sort(answers.begin(), answers.end());
        QCOMPARE(answers, (std::vector<std::string>{"CR2", "CW2_1", "CW2_2", "CW2_3", "CW2_4"}));
        QCOMPARE(b.engine->AnswerText[b.engine->CorrectAnswer], std::string("CR2"));
    }

    void shuffleFollowsTheCorrectAnswer() {
        Battle b;
        const std::string one = WriteQuizFile(dir_, "one.txt", "O", 1);
        b.UseSlot(0, one, 1);
        b.Start();
        int where[5] = {};
        // Each draw repeats the one-question read and a new shuffle. The correct line is tracked
        // on every draw.
        for (int n = 0; n < 2000; ++n) {
            b.engine->DrawQuestion();
            QCOMPARE(b.engine->QuizText, std::string("OQ1"));
            QCOMPARE(b.engine->AnswerText[b.engine->CorrectAnswer], std::string("OR1"));
            ++where[b.engine->CorrectAnswer];
        }
        // Each of the five lines must hold the correct answer more than 300 times out of 2000, an
        // even share being 400.
        for (int line = 0; line < 5; ++line) QVERIFY2(where[line] > 300, qPrintable(QString::number(where[line])));
    }

    void shuffleOrderOfDraws() {
        // a drawn first, then b; swaps (0,3), (3,3), (2,0): the correct answer
        // goes 0 -> 3, stays, and the last swap moves only wrong answers.
        Battle b;
        const std::string one = WriteQuizFile(dir_, "one.txt", "O", 1);
        b.UseSlot(0, one, 1);
        b.Start();
        // The first value picks the question (0 % 1 + 1 = 1), and the next six are the first three
        // swaps.
        b.random.next31 = {0, 0, 3, 3, 3, 2, 0};
        for (int n = 0; n < 97 * 2; ++n) b.random.next31.push_back(4 + 5 * n);   // swaps (4,4)
        b.engine->DrawQuestion();
        QCOMPARE(b.engine->CorrectAnswer, int16_t(3));
        QCOMPARE(b.engine->AnswerText[3], std::string("OR1"));
        // After (0,3) the lines are OW1_3, OW1_1, OW1_2, OR1, OW1_4, and (2,0) then exchanges the
        // first and third.
        QCOMPARE(b.engine->AnswerText[0], std::string("OW1_2"));   // from 2 via the last swap
        QCOMPARE(b.engine->AnswerText[2], std::string("OW1_3"));
        // One question draw plus two draws per swap: 1 + 200.
        QCOMPARE(b.random.draws.size(), size_t(201));
    }

    void questionRows_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("row1");
        QTest::addColumn<QByteArray>("row2");
        QTest::addColumn<QByteArray>("row3");
        // Rows are cut at 40 bytes of the CP932 text, and at most three rows are shown.
        const QByteArray a40(40, 'a'), b40(40, 'b'), c40(40, 'c');
        const QByteArray kana("\x82\xa0");   // あ
        QTest::newRow("50 bytes") << a40 + QByteArray(10, 'b') << a40 << QByteArray(10, 'b') << QByteArray();
        // The 10 bytes past the third row are dropped.
        QTest::newRow("130 bytes") << a40 + b40 + c40 + QByteArray(10, 'd') << a40 << b40 << c40;
        // A double-byte character that would straddle byte 40 moves whole to the next row, leaving
        // 39 bytes in the first.
        QTest::newRow("double-byte at byte 40")
            << QByteArray(39, 'a') + kana + QByteArray(10, 'b') << QByteArray(39, 'a') << kana + QByteArray(10, 'b')
            << QByteArray();
        QTest::newRow("double-byte at byte 80")
            << a40 + QByteArray(39, 'b') + kana + "c" << a40 << QByteArray(39, 'b') << kana + "c";
        // 70 two-byte characters fill three rows of 20, and the last 10 are dropped.
        QTest::newRow("all double-byte") << kana.repeated(70) << kana.repeated(20) << kana.repeated(20)
                                         << kana.repeated(20);
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void questionRows() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, row1);
        QFETCH(QByteArray, row2);
        QFETCH(QByteArray, row3);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        // ShowQuestion is called with the phase at Reveal, and afterwards the test expects
        // answering open and the phase at Countdown.
        b.engine->Parameter.gamemode = Phase::Reveal;
        b.engine->QuizText = text.toStdString();
        b.engine->AnswerText = {"x", "\x95\x78\x8e\x6d\x8e\x52", "", "", "e"};   // 富士山
        b.engine->ShowQuestion();
        // The expected rows are decoded from CP932 with Qt's Shift_JIS decoder to match the UTF-8
        // captions the fake records.
        auto utf8 = [](const QByteArray& cp932) {
            return QStringDecoder("Shift_JIS").decode(cp932).operator QString().toStdString();
        };
        QCOMPARE(b.screen.Caption(QuestionRow(0)), utf8(row1));
        QCOMPARE(b.screen.Caption(QuestionRow(1)), utf8(row2));
        QCOMPARE(b.screen.Caption(QuestionRow(2)), utf8(row3));
        // Each answer line is prefixed with its full-width number and a full-width colon.
        QCOMPARE(b.screen.Caption(AnswerLine(0)), std::string("１：x"));
        QCOMPARE(b.screen.Caption(AnswerLine(1)), std::string("２：富士山"));
        QCOMPARE(b.screen.Caption(AnswerLine(4)), std::string("５：e"));
        QCOMPARE(b.engine->Tag, AnswerState::Answering);
        QCOMPARE(b.engine->Parameter.gamemode, Phase::Countdown);
    }

    void clearLeavesNothingBehind() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::Countdown);
        // One wrong and one correct answer leave marks and colours for the clear to remove.
        b.Key(KeyFor(0, b.Wrong()));
        b.Key(KeyFor(1, b.engine->CorrectAnswer));
        b.engine->ClearQuestionDisplay();
        QCOMPARE(b.screen.Caption(QuestionNumber), std::string());
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!b.screen.Shown(IncorrectMark(i)));
            QCOMPARE(b.screen.fontColor[AnswerLine(i)], Colour::WindowText);
            QCOMPARE(b.screen.Caption(AnswerLine(i)), std::string());
        }
        QVERIFY(!b.screen.Shown(CorrectMark));
        QCOMPARE(b.screen.position[TimerBar(0)], 0);
        QCOMPARE(b.screen.position[TimerBar(1)], 0);
        // The clear also zeroes the time left and both timer bars.
        QCOMPARE(b.engine->Parameter.TimeLeft, 0);
    }

    void fileGoneDuringBattle() {
        // A directory of its own keeps the removal and rewriting away from the shared file3_.
        QTemporaryDir dir;
        Battle b;
        const std::string first = WriteQuizFile(dir, "first.txt", "F", 2);
        const std::string second = WriteQuizFile(dir, "second.txt", "G", 2);
        b.UseSlot(0, first, 2);
        b.UseSlot(1, second, 2);
        b.Start();
        QVERIFY(QFile::remove(QString::fromStdString(first)));
        // With slot 0's file gone, the draw goes on to the other file without a message.
        b.random.next31 = {0};   // k = 1: the deleted file
        b.engine->DrawQuestion();
        QVERIFY(b.engine->QuizText == "GQ1" || b.engine->QuizText == "GQ2");
        QVERIFY(b.screen.messages.empty());
        // Every later draw stays on the second file.
        for (int n = 0; n < 20; ++n) {
            b.engine->DrawQuestion();
            QCOMPARE(b.engine->QuizText.substr(0, 2), std::string("GQ"));
        }
        // the second file loses its last question: the slot is left out, nothing remains
        WriteQuizFile(dir, "second.txt", "G", 1);
        // With slot 0 left out the total is 2, so a value of 1 gives k = 2, past the one question
        // left. The test expects one message, a close request, and no more stepping.
        b.random.next31 = {1};   // k = 2: past the end of the shortened file
        b.engine->DrawQuestion();
        QCOMPARE(b.screen.messages.size(), size_t(1));
        QCOMPARE(b.screen.closeRequests, 1);
        QVERIFY(b.engine->Closing());
        QVERIFY(!b.Tick());
    }

    // ---- sound cues ----

    void cuesOfATimeOut() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.settings.AnswerTime = 1;
        b.Start();
        b.RunUntil(Phase::Defeat);
        // A time-out plays Question, then one Incorrect at TimeOver and one more before the defeat
        // check.
        QCOMPARE(b.sound.played, (std::vector<Cue>{Cue::Question, Cue::Incorrect, Cue::Incorrect}));
    }

    void cuesOfACorrectAnswer_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("cues");
        // With a second entrant the attack adds a Hit cue. Alone there is only recovery, so no Hit
        // is played.
        QTest::newRow("someone is hit") << 2 << QStringList{"Question", "Correct", "Hit"};
        QTest::newRow("alone: recovery only") << 1 << QStringList{"Question", "Correct"};
    }
    void cuesOfACorrectAnswer() {
        QFETCH(int, entries);
        QFETCH(QStringList, cues);
        Battle b;
        b.UseSlot(0, file3_, 3);
        for (int i = 0; i < 4; ++i) b.settings.Player[i].Entry = i < entries;
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.engine->Player[0].Vitality = 500;
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        b.RunUntil(Phase::Defeat);
        QStringList played;
        for (const auto& p : b.sound.played) played << QString::fromStdString(Name(p));
        QCOMPARE(played, cues);
    }

    // ---- damage ----

    void drawOrderWithPlayerTwoAnswering() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.random.draws.clear();
        // Draws go in player index order, one per entrant: player 1 attack (0), player 2 recovery
        // (32767), players 3 and 4 attacks (16384, 100).
        b.random.next15 = {0, 32767, 16384, 100};
        // Every vitality is set to 600 so the recovery's vitality argument is known.
        for (auto& p : b.engine->Player) p.Vitality = 600;
        b.Key(KeyFor(1, b.engine->CorrectAnswer));
        QCOMPARE(b.random.draws, (std::vector<std::string>{"15", "15", "15", "15"}));
        const int timeLeft = b.engine->Parameter.TimeLeft;
        QCOMPARE(b.engine->Player[0].Pending, Damage::AttackAmount(3, 3, 1, timeLeft, 10, 4, 1, 0));
        QCOMPARE(b.engine->Player[1].Pending, Damage::RecoveryAmount(3, 1, 1, 600, 32767));
        QCOMPARE(b.engine->Player[2].Pending, Damage::AttackAmount(3, 3, 1, timeLeft, 10, 4, 1, 16384));
        QCOMPARE(b.engine->Player[3].Pending, Damage::AttackAmount(3, 3, 1, timeLeft, 10, 4, 1, 100));
        // A recovery is stored as a negative Pending and shown negated with " Cure".
        QCOMPARE(b.screen.Caption(DamagePanel(1)),
                 std::to_string(-Damage::RecoveryAmount(3, 1, 1, 600, 32767)) + " Cure");
        QCOMPARE(b.screen.fontColor[DamagePanel(1)], Colour::Cure);
        QCOMPARE(b.screen.fontColor[DamagePanel(0)], Colour::Damage);
    }

    // The worked example of a question with both kinds of loss.
    void bothKindsOfLoss() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, true, false});
        b.settings.WrongDamage = true;
        b.Start();
        b.RunUntil(Phase::Countdown);
        // Question 4, player 1 at 100 vitality, player 2 on a one-answer combo: the inputs of this
        // worked example.
        b.engine->QuizNumber = 4;
        b.engine->Player[0].Vitality = 100;
        b.engine->Player[1].Combo = 1;
        b.random.next15 = {16384, 16384, 16384, 16384};
        b.Key(KeyFor(0, b.Wrong()));
        QCOMPARE(b.screen.Caption(DamagePanel(0)), std::string("156 Damage"));
        QCOMPARE(b.screen.Caption(DeadPanel(0)), std::string("自 爆"));
        // The full 156 is shown, but Pending is held to the 100 vitality left.
        QCOMPARE(b.engine->Player[0].Pending, int16_t(100));
        // The pending mark covers pixels 0 to 11, that is 100 × 111 / 1000 rounded down.
        QVERIFY(b.screen.Filled(VitalityBox(0), 0, 11, Colour::PendingLoss));
        b.engine->Parameter.TimeLeft = 6000;
        b.Key(KeyFor(1, b.engine->CorrectAnswer));
        // The attack is added to the shown total, 324, while Pending stays at the 100 left and the
        // first cause stays.
        QCOMPARE(b.screen.Caption(DamagePanel(0)), std::string("324 Damage"));
        QCOMPARE(b.screen.Caption(DeadPanel(0)), std::string("自 爆"));
        QCOMPARE(b.engine->Player[0].Pending, int16_t(100));
        // applied and fallen
        b.RunUntil(Phase::Defeat);
        b.Tick();
        QVERIFY(b.engine->Player[0].Dead);
        QVERIFY(b.screen.Shown(DeadPanel(0)));
        // Three entered and one fallen leave AliveCount at 2.
        QCOMPARE(b.engine->AliveCount, int16_t(2));
    }

    void causes_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<QString>("cause");
        // penalty of a level-3 player at question 1 with r = 0 is 121
        QTest::newRow("wrong answer among several") << 2 << "wrong" << 100 << "自 爆";
        QTest::newRow("wrong answer alone") << 1 << "wrong" << 100 << "爆 死";
        QTest::newRow("time-out") << 2 << "timeout" << 100 << "病 死";
        QTest::newRow("attacked") << 2 << "attacked" << 1 << "戦 死";
        // A loss exactly equal to vitality fells the player. One point more, 122, survives with 1.
        QTest::newRow("loss exactly equal to vitality") << 2 << "wrong" << 121 << "自 爆";
        QTest::newRow("survives by one point") << 2 << "wrong" << 122 << "";
    }
    void causes() {
        QFETCH(int, entries);
        QFETCH(QString, how);
        QFETCH(int, vitality);
        QFETCH(QString, cause);
        Battle b;
        b.UseSlot(0, file3_, 3);
        for (int i = 0; i < 4; ++i) b.settings.Player[i].Entry = i < entries;
        b.settings.WrongDamage = true;
        b.settings.TimeoutDamage = true;
        b.settings.AnswerTime = 1;
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.engine->Player[0].Vitality = static_cast<int16_t>(vitality);
        b.random.next15 = {0, 0, 0, 0};
        if (how == "wrong") b.Key(KeyFor(0, b.Wrong()));
        if (how == "attacked") b.Key(KeyFor(1, b.engine->CorrectAnswer));
        if (how == "timeout") {
            // Player 2 answers so that only player 1 is left to pay the time-out.
            b.Key(KeyFor(1, b.Wrong()));
            // Queued again so the time-out's draw is 0, whatever player 2's wrong answer drew.
            b.random.next15 = {0};
            b.RunUntil(Phase::SecondBuzzer);
        }
        QCOMPARE(QString::fromStdString(b.screen.Caption(DeadPanel(0))), cause);
        // Vitality minus Pending is 0 when the player falls and 1 for the survivor (122 - 121).
        QCOMPARE(b.engine->Player[0].Vitality - b.engine->Player[0].Pending, cause.isEmpty() ? 1 : 0);
    }

    void firstCauseOfARoundStays() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.settings.WrongDamage = true;
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.engine->Player[0].Vitality = 50;
        b.Key(KeyFor(0, b.Wrong()));
        QCOMPARE(b.screen.Caption(DeadPanel(0)), std::string("自 爆"));
        // The later attack raises the damage, but the cause set by the wrong answer is kept.
        b.Key(KeyFor(1, b.engine->CorrectAnswer));
        QCOMPARE(b.screen.Caption(DeadPanel(0)), std::string("自 爆"));
        QVERIFY(b.screen.Caption(DamagePanel(0)).ends_with(" Damage"));
    }

    void clampAtBothEnds() {
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Players({true, true, false, false});
        b.Start();
        b.RunUntil(Phase::Countdown);
        b.engine->Player[0].Vitality = 1000;
        b.engine->Player[1].Vitality = 10;
        b.random.next15 = {16384, 32767};
        b.Key(KeyFor(0, b.engine->CorrectAnswer));
        // Recovery at full vitality shows its full 300 but queues nothing.
        QCOMPARE(b.screen.Caption(DamagePanel(0)), std::string("300 Cure"));
        QCOMPARE(b.engine->Player[0].Pending, int16_t(0));
        // The attack shows 499 while Pending is held to the 10 vitality left.
        QCOMPARE(b.engine->Player[1].Pending, int16_t(10));
        QCOMPARE(b.screen.Caption(DamagePanel(1)), std::string("499 Damage"));
    }

    void barPixels_data() {
        QTest::addColumn<int>("vitality");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("blueOrRedTo");
        QTest::addColumn<int>("barColour");
        QTest::addColumn<int>("markFrom");
        QTest::addColumn<int>("markTo");
        QTest::addColumn<int>("markColour");
        // Widths are vitality × 111 / 1000 rounded down: 299 and 300 both give 33, 500 gives 55.
        // The colour turns to the pinch colour below 300.
        QTest::newRow("299 red") << 299 << 0 << 33 << int(Colour::PinchVitality) << 0 << 0 << 0;
        QTest::newRow("300 blue") << 300 << 0 << 33 << int(Colour::Vitality) << 0 << 0 << 0;
        QTest::newRow("1000 full") << 1000 << 0 << 111 << int(Colour::Vitality) << 0 << 0 << 0;
        // A loss mark runs from the width after the loss (800 → 88) to the current end, 111. A
        // gain mark runs from the current end (55) to the width after the gain (600 → 66).
        QTest::newRow("1000 pending 200") << 1000 << 200 << 111 << int(Colour::Vitality) << 88 << 111 << int(Colour::PendingLoss);
        QTest::newRow("500 pending -100") << 500 << -100 << 55 << int(Colour::Vitality) << 55 << 66 << int(Colour::PendingGain);
    }
    void barPixels() {
        QFETCH(int, vitality);
        QFETCH(int, pending);
        QFETCH(int, blueOrRedTo);
        QFETCH(int, barColour);
        QFETCH(int, markFrom);
        QFETCH(int, markTo);
        QFETCH(int, markColour);
        Battle b;
        b.UseSlot(0, file3_, 3);
        b.Start();
        b.engine->Player[0].Vitality = static_cast<int16_t>(vitality);
        b.engine->PaintVitality(0);
        QVERIFY(b.screen.Filled(VitalityBox(0), 0, blueOrRedTo, Colour(barColour)));
        QVERIFY(b.screen.Filled(VitalityBox(0), blueOrRedTo, 111, Colour::ButtonFace));
        b.engine->Player[0].Pending = static_cast<int16_t>(pending);
        b.engine->PaintPending(0);
        // Only rows with a mark are checked. The bar below the mark keeps its colour up to where
        // the mark starts.
        if (markTo > markFrom) {
            QVERIFY(b.screen.Filled(VitalityBox(0), markFrom, markTo, Colour(markColour)));
            QVERIFY(b.screen.Filled(VitalityBox(0), 0, std::min(markFrom, blueOrRedTo), Colour(barColour)));
        }
    }

    void countersSaturate() {
        TDruboPlayer p;
        // Combo stays at the int16_t maximum instead of wrapping.
        p.Combo = 32767;
        p.AddCombo();
        QCOMPARE(p.Combo, int16_t(32767));
        // AnswerCount stays at the uint16_t maximum.
        p.AnswerCount = 65535;
        p.AddAnswer();
        QCOMPARE(p.AnswerCount, uint16_t(65535));
        p.CorrectCount = 2;
        p.AnswerCount = 3;
        // The rate rounds down: 2/3 gives 66 and 1/3 gives 33. With no answers it is -1.
        QCOMPARE(p.CorrectRate(), 66);
        p.CorrectCount = 1;
        QCOMPARE(p.CorrectRate(), 33);
        p.AnswerCount = 0;
        QCOMPARE(p.CorrectRate(), -1);
        TDruboParameter q;
        q.TimeLeft = 50;
        // Counting down to exactly 0 sets TimeUp, while 100 - 50 leaves 50 with TimeUp unset.
        q.CountDown(50);
        QVERIFY(q.TimeUp);
        q.TimeLeft = 100;
        q.CountDown(50);
        QVERIFY(!q.TimeUp);
        QCOMPARE(q.TimeLeft, 50);
    }
};

// Builds main without a QApplication. The .moc include supplies the Q_OBJECT code for a class
// declared only in this .cpp.
QTEST_APPLESS_MAIN(TestBattle)
#include "tst_battle_rules.moc"
