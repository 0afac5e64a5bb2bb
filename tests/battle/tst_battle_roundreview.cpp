#include <QtTest>

#include <fstream>
#include <memory>

#include "AnswerKeys.h"
#include "BattleEngine.h"
#include "CsvUtf8Text.h"
#include "FakeClock.h"
#include "FakeScreen.h"
#include "FakeSound.h"
#include "QuizSlots.h"
#include "RoundReviewText.h"
#include "ScriptedRandom.h"

using Rows = std::vector<std::vector<std::string>>;
using Outcome = QuestionRecord::Outcome;

namespace {


// One battle's rules over fakes on a question file of one question, so
// every question of the round has the same texts ("Q" right "R", wrong
// "W1".."W4"); only the line of the right answer moves.
struct Battle {
    QTemporaryDir dir;
    TGameSettings settings;
    QuizSlots quizSlots;
    FakeScreen screen;
    FakeSound sound;
    ScriptedRandom random;
    FakeClock clock{100000};
    std::unique_ptr<BattleEngine> engine;

    Battle() {
        const std::string path = dir.filePath("one.txt").toStdString();
        std::ofstream(path, std::ios::binary) << "title\r\nQ, \"quoted\"\r\nR\r\nW1\r\nW2\r\nW3\r\nW4\r\n";
        quizSlots.Slots[0].Loaded = quizSlots.Slots[0].Used = true;
        quizSlots.Slots[0].FileName = path;
        quizSlots.Slots[0].QuizCount = 1;
        quizSlots.QuizTotal = 1;
    }
    void Start() {
        engine = std::make_unique<BattleEngine>(settings, quizSlots.Slots, screen, sound, random);
        engine->SetClock(&clock);
    }
    void Tick() {
        clock.now += 51;
        engine->GameIdle(clock.now);
    }
    void RunUntil(Phase phase) {
        for (int n = 0; n < 20000 && engine->Parameter.gamemode != phase; ++n) Tick();
        QCOMPARE(engine->Parameter.gamemode, phase);
    }
    // Answering open on the next question; the clock reading it opened at.
    uint32_t NextQuestion() {
        RunUntil(Phase::Countdown);
        return engine->LastTickTime;
    }
    // A player's answer on a line, `after` ms after answering opened.
    void Answer(int player, int line, uint32_t opened, uint32_t after) {
        clock.now = opened + after;
        engine->FormKeyPress(*AnswerKeyByte(player, line));
    }
    int Right() const { return engine->CorrectAnswer; }
    int Wrong() const { return (engine->CorrectAnswer + 1) % 5; }
};

std::string Line(int line) { return std::to_string(line + 1); }

}  // namespace

class TestRoundReview : public QObject {
    Q_OBJECT
private slots:
    // Three players (Player3 stays out): Player1 named, Player2 and Player4 by
    // their captions. Question 1: Player2 wrong after 300 ms (and sits the
    // next one out), Player1 right after 1234 ms, Player4 silent. Question 2:
    // Player4 is down, Player2 sits out, time runs out on Player1. Question 3:
    // Player1 right after 51 ms fells Player2: the round ends.
    void scriptedRound() {
        Battle b;
        b.settings.Player[0].Name = "花子";
        b.settings.Player[2].Entry = false;
        b.settings.AnswerTime = 1;
        b.settings.WrongSkip = true;
        b.Start();

        uint32_t opened = b.NextQuestion();
        const int right1 = b.Right(), wrong1 = b.Wrong();
        b.Answer(1, wrong1, opened, 300);
        b.Answer(0, right1, opened, 1234);
        b.Answer(3, right1, opened, 1500);   // after the right answer: dropped, not recorded

        b.RunUntil(Phase::QuestionStart);
        b.engine->Player[3].Vitality = 0;   // fallen: the defeat check would have marked it
        b.engine->Player[3].Dead = true;
        b.NextQuestion();
        const int right2 = b.Right();
        b.RunUntil(Phase::TimeOver);

        opened = b.NextQuestion();
        const int right3 = b.Right();
        b.engine->Player[1].Vitality = 1;
        b.Answer(0, right3, opened, 51);
        b.RunUntil(Phase::RestartWait);

        const auto& qs = b.engine->Round().Questions();
        QCOMPARE(qs.size(), size_t(3));
        QCOMPARE(qs[0].Number, 1);
        QCOMPARE(qs[2].Number, 3);
        QCOMPARE(qs[0].Question, std::string("Q, \"quoted\""));
        for (const auto& q : qs) QCOMPARE(q.Answers[static_cast<size_t>(q.CorrectLine)], std::string("R"));

        // The table of the review, column by column.
        const std::array<std::string, 5>& a0 = qs[0].Answers;
        const Rows expected{
            {"問", "問題", "正解番号", "正解", "花子：解答番号", "花子：解答", "花子：判定", "花子：秒",
             "Player2：解答番号", "Player2：解答", "Player2：判定", "Player2：秒", "Player4：解答番号",
             "Player4：解答", "Player4：判定", "Player4：秒"},
            {"1", "Q, \"quoted\"", Line(right1), "R", Line(right1), "R", "正解", "1.234", Line(wrong1),
             a0[static_cast<size_t>(wrong1)], "不正解", "0.300", "", "", "無回答", ""},
            {"2", "Q, \"quoted\"", Line(right2), "R", "", "", "無回答", "", "", "", "休み", "", "", "", "脱落", ""},
            {"3", "Q, \"quoted\"", Line(right3), "R", Line(right3), "R", "正解", "0.051", "", "", "無回答", "", "",
             "", "脱落", ""},
        };
        QCOMPARE(RoundReviewText::CsvRows(b.engine->Round()), expected);
        QVERIFY(a0[static_cast<size_t>(wrong1)].rfind("W", 0) == 0);

        // One cell per player in the review's window.
        QCOMPARE(RoundReviewText::PlayerCell(qs[0], 0), Line(right1) + "：R\n正解 1.234秒");
        QCOMPARE(RoundReviewText::PlayerCell(qs[0], 3), std::string("無回答"));
        QCOMPARE(RoundReviewText::PlayerCell(qs[1], 1), std::string("休み"));

        // The saved file's bytes for the question rows.
        const std::string csv = CsvUtf8Text(expected);
        QVERIFY(csv.starts_with("\xEF\xBB\xBF問,問題,"));
        QVERIFY(csv.find("\r\n1,\"Q, \"\"quoted\"\"\"," + Line(right1) + ",R,") != std::string::npos);

        // A rematch starts an empty record.
        b.engine->FormKeyPress(kKeySpace);
        b.Tick();
        QVERIFY(b.engine->Round().Questions().empty());
        b.NextQuestion();
        QCOMPARE(b.engine->Round().Questions().size(), size_t(1));
        QCOMPARE(b.engine->Round().Questions()[0].Number, 1);
    }

    // The review names the players who take part as their title strips do.
    void columnsNamePlayersAsOnScreen() {
        Battle b;
        b.settings.Player[0].Name = "花子";
        b.settings.Player[1].Com = true;
        b.settings.Player[1].Strength = 4;
        b.settings.Player[2].Entry = false;
        b.Start();
        const auto rows = RoundReviewText::CsvRows(b.engine->Round());
        QCOMPARE(rows.size(), size_t(1));
        std::vector<std::string> players;
        for (size_t c = 4; c < rows[0].size(); c += 4) players.push_back(rows[0][c]);
        QCOMPARE(players, (std::vector<std::string>{"花子：解答番号", "COM★4：解答番号", "Player4：解答番号"}));
    }

    // An answer's time counts from the tick that opened answering, across a
    // wrap of the clock too.
    void answerTimeAcrossClockWrap() {
        Battle b;
        b.settings.Player[1].Entry = b.settings.Player[2].Entry = b.settings.Player[3].Entry = false;
        b.clock.now = 0xFFFFFFFFu - 51u * 80u;
        b.engine.reset();
        b.Start();
        b.engine->LastTickTime = b.clock.now - 60;
        const uint32_t opened = b.NextQuestion();
        QVERIFY(opened > 0xFFFF0000u);
        b.Answer(0, b.Wrong(), opened, 5000);
        QVERIFY(b.clock.now < opened);   // wrapped
        QCOMPARE(b.engine->Round().Questions().back().Players[0].Milliseconds, 5000u);
    }

    void words_data() {
        QTest::addColumn<uint>("ms");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("0") << 0u << "0.000";
        QTest::newRow("7") << 7u << "0.007";
        QTest::newRow("1000") << 1000u << "1.000";
        QTest::newRow("20399") << 20399u << "20.399";
    }
    void words() {
        QFETCH(uint, ms);
        QFETCH(QString, seconds);
        QCOMPARE(QString::fromStdString(RoundReviewText::Seconds(ms)), seconds);
    }
};

QTEST_APPLESS_MAIN(TestRoundReview)
#include "tst_battle_roundreview.moc"
