/*
 * Runs a battle as a phase machine: GameIdle paces ticks, Step dispatches on Parameter.gamemode,
 * and each step method either waits through the shared WaitCounter or changes the phase itself. A
 * question goes from QuestionSetup (draw, timer, locks) to ShowQuestion, which opens answering by
 * setting Tag, and then to JudgeAnswer, fed by FormKeyPress. Answers and timeouts never change
 * vitality directly: RecordAmount adds each effect to a player's Pending and paints it, and
 * DamageStep later applies it all at once. DefeatStep then clears Pending, marks the fallen and
 * picks either the next question or the result.
 */
#include "BattleEngine.h"

#include <algorithm>

#include "AnswerKeys.h"
#include "BattleConstants.h"
#include "Cp932.h"
#include "Cp932Rows.h"
#include "QuestionDraw.h"
#include "QuizFile.h"
#include "Damage.h"
#include "PlayerCaption.h"

using namespace BattleConstants;
using namespace Controls;

namespace {

// Indexed by display position 0..4, matching AnswerText and the index LookupAnswerKey reports for
// a key.
const char* const kAnswerPrefix[5] = {"１：", "２：", "３：", "４：", "５："};

// One caption per seat index, in the form RoundRecord's constructor takes.
std::array<std::string, 4> PlayerCaptions(const TGameSettings& settings) {
    std::array<std::string, 4> names;
    for (int i = 0; i < 4; ++i) names[i] = PlayerCaption(settings.Player[i], i);
    return names;
}

std::array<bool, 4> PlayerEntries(const TGameSettings& settings) {
    std::array<bool, 4> entries;
    for (int i = 0; i < 4; ++i) entries[i] = settings.Player[i].Entry;
    return entries;
}

}  // namespace

BattleEngine::BattleEngine(const TGameSettings& settings, const QuizSlotArray& slots,
                           IBattleScreen& screen, ISoundPlayer& sound, IRandom& random)
    : settings_(settings), slots_(slots), screen_(screen), sound_(sound), random_(random),
      round_(PlayerCaptions(settings), PlayerEntries(settings)) {
    // Absent players' panels are hidden once here; no later step shows a PlayerPanel again.
    for (int i = 0; i < 4; ++i) {
        if (!Entered(i)) screen_.SetVisible(PlayerPanel(i), false);
    }
    // The timer bars count milliseconds, so an AnswerTime of 10 gives a maximum of 10000.
    const int maximum = settings_.AnswerTime * 1000;
    screen_.SetProgressMaximum(TimerBar(0), maximum);
    screen_.SetProgressMaximum(TimerBar(1), maximum);
    // Fixed for the whole battle; each round's AliveCount starts from it.
    EntryCount = static_cast<int16_t>(settings_.EntryCount());
}

bool BattleEngine::GameIdle(uint32_t now, uint32_t nowAfterCheck) {
    if (closing_) return false;
    // Unsigned difference, and exactly 50 ms is not enough: with LastTickTime 1000, now 1050 runs
    // nothing and 1051 runs a step.
    if (now - LastTickTime <= kTickIntervalMs) return false;
    LastTickTime = nowAfterCheck;
    Step();
    return true;
}

uint32_t BattleEngine::MillisecondsUntilDue(uint32_t now) const {
    const uint32_t elapsed = now - LastTickTime;
    // The +1 matches the strict test in GameIdle: elapsed 20 gives 31, after which elapsed is 51
    // and the tick is due.
    return elapsed > kTickIntervalMs ? 0 : kTickIntervalMs + 1 - elapsed;
}

// Post-increment makes a wait of count last count+1 calls: for count 10, calls with v 0..9 return
// false and the 11th returns true. Resetting to 0 on success leaves the counter ready for the next
// waiting phase, since every waiting phase shares it.
bool BattleEngine::WaitTicks(uint32_t count) {
    const uint32_t v = WaitCounter++;
    if (v < count) return false;
    WaitCounter = 0;
    return true;
}

// Exactly one step per tick. RestartWait does nothing here and is left only through RestartKey.
void BattleEngine::Step() {
    switch (Parameter.gamemode) {
    case Phase::RoundStart: RoundSetup(); break;
    case Phase::ReadyWait:
        if (WaitTicks(kReadyWaitTicks)) Parameter.NextPhase();
        break;
    case Phase::Fill: FillStep(); break;
    case Phase::QuestionStart: QuestionSetup(); break;
    case Phase::Reveal:
        if (WaitTicks(kRevealWaitTicks)) ShowQuestion();
        break;
    case Phase::Countdown: CountdownStep(); break;
    case Phase::TimeOver: TimeOverStep(); break;
    case Phase::SecondBuzzer:
        if (WaitTicks(kSecondBuzzerWaitTicks)) {
            sound_.PlaySound(Cue::Incorrect);
            Parameter.NextPhase();
        }
        break;
    case Phase::Decision:
        if (WaitTicks(kDecisionWaitTicks)) DecisionStep();
        break;
    case Phase::AfterCorrect:
        if (WaitTicks(kAfterCorrectWaitTicks)) Parameter.NextPhase();
        break;
    case Phase::Damage: DamageStep(); break;
    case Phase::Shake: ShakeStep(); break;
    case Phase::Settle:
        if (WaitTicks(kSettleWaitTicks)) Parameter.SetPhase(Phase::Defeat);
        break;
    case Phase::Defeat: DefeatStep(); break;
    case Phase::Result: ResultStep(); break;
    case Phase::Wins:
        if (WaitTicks(kWinsWaitTicks)) WinsStep();
        break;
    case Phase::RestartWait: break;
    default: screen_.SetWindowCaption("エラー：gamemode異常値"); break;
    }
}

// The copy lets RecordAmount see whether a defeat cause is already written this round.
void BattleEngine::SetDeadCaption(int i, const std::string& text) {
    deadCaption_[i] = text;
    screen_.SetCaption(DeadPanel(i), text);
}

void BattleEngine::RoundSetup() {
    Parameter.gamemode = Phase::RoundStart;
    QuizNumber = 0;
    round_.Clear();
    ClearQuestionDisplay();
    AliveCount = EntryCount;
    for (int i = 0; i < 4; ++i) {
        Player[i].ClearRound();
        screen_.SetVisible(DeadPanel(i), false);
        // An empty caption lets the first lethal loss of the new round write its cause.
        SetDeadCaption(i, "");
        screen_.SetCaption(ComboLabel(i), "0連");
        screen_.SetCaption(RateLabel(i), "---％");
    }
    screen_.SetCaption(ReadyPanel, "Ready?");
    screen_.SetVisible(ReadyPanel, true);
    Parameter.NextPhase();
}

// Adds 40 per tick, so a fill from 0 reaches 1000 in 25 ticks. The phase changes as soon as any
// player's vitality equals kFullVitality.
void BattleEngine::FillStep() {
    for (int i = 0; i < 4; ++i) {
        if (Entered(i)) {
            Player[i].Vitality = SaturatingAdd(Player[i].Vitality, kFillPerTick);
            PaintVitality(i);
        }
        if (Player[i].Vitality == kFullVitality) {
            screen_.SetVisible(ReadyPanel, false);
            Parameter.SetPhase(Phase::QuestionStart);
        }
    }
}

void BattleEngine::QuestionSetup() {
    // Keys are ignored until ShowQuestion opens answering again.
    Tag = AnswerState::Closed;
    ClearQuestionDisplay();
    QuizNumber = SaturatingAdd(QuizNumber, 1);
    screen_.SetCaption(QuestionNumber, "第" + std::to_string(QuizNumber) + "問");
    sound_.PlaySound(Cue::Question);
    DrawQuestion();
    // DrawQuestion sets closing_ when no question can be read; the timer and phase are then left
    // as they are.
    if (closing_) return;
    const int maximum = settings_.AnswerTime * 1000;
    screen_.SetProgressPosition(TimerBar(0), maximum);
    screen_.SetProgressPosition(TimerBar(1), maximum);
    Parameter.TimeLeft = maximum;
    for (int i = 0; i < 4; ++i) screen_.SetVisible(DamagePanel(i), false);

    // When everyone still standing would sit out, nobody does.
    int skipping = 0;
    // With 3 players standing and all 3 marked to skip, every mark is cleared and all 3 play this
    // question.
    for (const auto& p : Player) skipping += p.Skip ? 1 : 0;
    if (skipping == AliveCount) {
        for (auto& p : Player) p.Skip = false;
    }
    for (int i = 0; i < 4; ++i) {
        TDruboPlayer& p = Player[i];
        // A Skip mark becomes a lock for this one question and is consumed, so a sit-out never
        // lasts longer than a question.
        if (p.Skip) {
            p.Locked = true;
            p.Skip = false;
            if (!p.Dead) {
                screen_.SetFontColor(DamagePanel(i), Colour::SitOutText);
                screen_.SetCaption(DamagePanel(i), "休戦中");
                screen_.SetVisible(DamagePanel(i), true);
            }
        } else {
            p.Locked = false;
        }
        // Absent and fallen players are always locked, so JudgeAnswer ignores their keys and
        // TimeOverStep gives them no penalty.
        if (!Entered(i) || p.Dead) p.Locked = true;
    }
    Parameter.NextPhase();
}

void BattleEngine::CountdownStep() {
    Parameter.CountDown(kCountDownMs);
    // The bars are clamped at 0 for display; TimeLeft itself is left as CountDown set it.
    screen_.SetProgressPosition(TimerBar(0), std::max(0, Parameter.TimeLeft));
    screen_.SetProgressPosition(TimerBar(1), std::max(0, Parameter.TimeLeft));
    if (Parameter.TimeUp) {
        // Closes answering the moment time is up.
        Tag = AnswerState::Closed;
        Parameter.NextPhase();
    }
}

void BattleEngine::TimeOverStep() {
    // A TimeLeft of exactly 0 shows the time-up banner. Otherwise, with two or more entered, the
    // all-wrong banner is shown, and a lone player gets neither.
    if (Parameter.TimeLeft == 0) {
        screen_.SetCaption(GameOverPanel, "時 間 切 れ");
        screen_.SetVisible(GameOverPanel, true);
    } else if (EntryCount > 1) {
        screen_.SetCaption(GameOverPanel, "全  滅");
        screen_.SetVisible(GameOverPanel, true);
    }
    // Nobody found the answer: its ring shows it until the next question.
    if (settings_.ShowAnswer) ShowCorrectMark();
    sound_.PlaySound(Cue::Incorrect);
    // A lone player always takes timeout damage, whatever the setting. Locked players, who
    // answered or sat out, are spared.
    if (settings_.TimeoutDamage || EntryCount == 1) {
        for (int i = 0; i < 4; ++i) {
            if (!Player[i].Locked) TimeoutPenalty(i);
        }
    }
    // Every player still unlocked when time ran out sits out the next question.
    if (settings_.TimeoutSkip) {
        for (auto& p : Player) {
            if (!p.Locked) p.Skip = true;
        }
    }
    Parameter.NextPhase();
}

// Only a positive Pending, a loss, counts; a pending cure alone does not.
bool BattleEngine::AnyPendingLoss() const {
    return std::any_of(Player.begin(), Player.end(), [](const TDruboPlayer& p) { return p.Pending > 0; });
}

void BattleEngine::DecisionStep() {
    screen_.SetVisible(GameOverPanel, false);
    // Damage applies when either penalty rule is on or the player is alone, and only if someone
    // has a loss pending; otherwise defeat is checked directly.
    const bool damageRule = settings_.WrongDamage || settings_.TimeoutDamage || EntryCount == 1;
    Parameter.SetPhase(damageRule && AnyPendingLoss() ? Phase::Damage : Phase::Defeat);
}

void BattleEngine::DamageStep() {
    for (int i = 0; i < 4; ++i) screen_.SetVisible(DamagePanel(i), false);
    for (int i = 0; i < 4; ++i) {
        // Subtracting a negative Pending adds a cure. ClampPending has already kept the result
        // within 0..1000.
        Player[i].Vitality = SaturatingAdd(Player[i].Vitality, -static_cast<int>(Player[i].Pending));
        PaintVitality(i);
    }
    // Pending is not cleared here: ShakeStep reads it to choose which panels shake, and DefeatStep
    // clears it.
    if (AnyPendingLoss()) {
        sound_.PlaySound(Cue::Hit);
        Parameter.NextPhase();
    } else {
        // With no loss, the second NextPhase skips the phase that follows Damage.
        Parameter.NextPhase();
        Parameter.NextPhase();
    }
}

// ShakeCounter 0, 2, 4 and 6 put the panel at 270, and 1, 3, 5 and 7 at 290. The ninth tick resets
// every panel to 280, so a shake takes kShakeSteps+1 ticks.
void BattleEngine::ShakeStep() {
    if (ShakeCounter < kShakeSteps) {
        for (int i = 0; i < 4; ++i) {
            if (Player[i].Pending > 0)
                screen_.SetTop(PlayerPanel(i), ShakeCounter % 2 == 1 ? kShakeTopOdd : kShakeTopEven);
        }
        ++ShakeCounter;
    } else {
        for (int i = 0; i < 4; ++i) screen_.SetTop(PlayerPanel(i), kPlayerPanelTop);
        ShakeCounter = 0;
        Parameter.NextPhase();
    }
}

// n starts at 4 and drops for every seat at zero vitality, entered or not; Dead and its panel are
// set only for entered seats.
void BattleEngine::DefeatStep() {
    int n = 4;
    for (int i = 0; i < 4; ++i) {
        TDruboPlayer& p = Player[i];
        p.Pending = 0;
        if (p.Vitality == 0) {
            --n;
            if (Entered(i)) {
                screen_.SetVisible(DeadPanel(i), true);
                p.Dead = true;
                p.Skip = false;
            }
        }
    }
    AliveCount = static_cast<int16_t>(n);
    // A lone player's battle ends when that player falls; otherwise it ends at one or no survivor.
    // For example, 3 entered with 2 down gives AliveCount 1 and the result.
    const bool over = (EntryCount == 1 && AliveCount == 0) || (EntryCount >= 2 && AliveCount <= 1);
    Parameter.SetPhase(over ? Phase::Result : Phase::QuestionStart);
}

void BattleEngine::ResultStep() {
    if (EntryCount == 1) {
        screen_.SetCaption(ReadyPanel, "それまで！");
    } else if (AliveCount == 1) {
        screen_.SetCaption(ReadyPanel, "勝負あった！");
    } else {
        // The smaller size fits the longer text; RestartKey restores kReadyFontPoints.
        screen_.SetFontPointSize(ReadyPanel, kReadySmallFontPoints);
        screen_.SetCaption(ReadyPanel, "そして誰もいなくなった．．．");
    }
    screen_.SetVisible(ReadyPanel, true);
    sound_.PlaySound(Cue::RoundEnd);
    Parameter.NextPhase();
}

void BattleEngine::WinsStep() {
    if (EntryCount > 1) {
        for (int i = 0; i < 4; ++i) {
            if (!Entered(i)) continue;
            // Only survivors gain a win. Each entered player's defeat panel is reused to show
            // their win count.
            if (!Player[i].Dead) Player[i].AddWin();
            SetDeadCaption(i, std::to_string(Player[i].Wins) + "勝");
            screen_.SetVisible(DeadPanel(i), true);
        }
    }
    screen_.SetVisible(RestartHint, true);
    // Makes FormKeyPress hand the next key to RestartKey.
    Tag = AnswerState::RestartWait;
    Parameter.NextPhase();
}

void BattleEngine::FormKeyPress(uint8_t key) {
    // Tag stays Closed while the key is handled, so a key delivered during that handling is
    // ignored. The handler's result then becomes the new state, which overrides the Tag that
    // RestartKey writes.
    AnswerState s = Tag;
    Tag = AnswerState::Closed;
    if (key == kKeyEscape) {
        closing_ = true;
        sound_.Stop();
        screen_.CloseWindow();
    }
    if (s == AnswerState::Answering) {
        s = JudgeAnswer(key);
    } else if (s == AnswerState::RestartWait) {
        s = RestartKey(key);
    }
    Tag = s;
}

AnswerState BattleEngine::RestartKey(uint8_t key) {
    // Only Space and Return restart; any other key keeps the wait.
    if (key != kKeySpace && key != kKeyReturn) return AnswerState::RestartWait;
    screen_.SetFontPointSize(ReadyPanel, kReadyFontPoints);
    Tag = AnswerState::Closed;
    // Blanks each full vitality bar before the next round's fill repaints it.
    for (int i = 0; i < 4; ++i) screen_.FillBox(VitalityBox(i), 0, kVitalityBoxWidth, Colour::ButtonFace);
    screen_.SetVisible(ReadyPanel, false);
    screen_.SetVisible(RestartHint, false);
    Parameter.SetPhase(Phase::RoundStart);
    return AnswerState::Closed;
}

void BattleEngine::ClearQuestionDisplay() {
    for (int row = 1; row <= kQuestionRows; ++row) screen_.SetCaption(QuestionRow(row - 1), "");
    for (int i = 0; i < 5; ++i) screen_.SetCaption(AnswerLine(i), "");
    screen_.SetCaption(QuestionNumber, "");
    screen_.SetProgressPosition(TimerBar(0), 0);
    screen_.SetProgressPosition(TimerBar(1), 0);
    // TimeLeft is reset too, since a new question starts from a zero display.
    Parameter.TimeLeft = 0;
    for (int i = 0; i < 5; ++i) {
        screen_.SetFontColor(AnswerLine(i), Colour::WindowText);
        screen_.SetVisible(IncorrectMark(i), false);
        screen_.SetVisible(CorrectMark, false);
    }
}

void BattleEngine::DrawQuestion() {
    // A file that changed since it was examined is left out for the rest of
    // the battle, and the draw is made again among the questions that remain.
    for (;;) {
        // Each failed read marks its slot in unreadable_, which is passed to the next draw.
        const auto pick = QuestionDraw::PickQuestion(slots_, unreadable_, random_);
        if (!pick) {
            // Set before the message so that no step runs while the box is open or after the
            // window closes.
            closing_ = true;
            screen_.ShowMessage(
                "問題ファイルを読み込めなくなりました。\n"
                "ファイルが移動・削除・変更されていないか確認してください。\n"
                "戦闘を終了します。");
            screen_.CloseWindow();
            return;
        }
        QuizRecord record;
        if (!ReadQuizRecord(slots_[pick->Slot].FileName, pick->Number, record)) {
            unreadable_[pick->Slot] = true;
            continue;
        }
        QuizText = record.Question;
        AnswerText = record.Answers;
        break;
    }
    // The answers are shuffled into display order, and the index returned is the correct answer's
    // position in that order.
    CorrectAnswer = static_cast<int16_t>(QuestionDraw::ShuffleAnswers(AnswerText, random_));
}

void BattleEngine::ShowQuestion() {
    // The code page 932 text is cut into at most 3 rows of 40 bytes and converted to UTF-8 only
    // for display.
    const auto rows = CutCp932Rows(QuizText, kQuestionRowBytes, kQuestionRows);
    for (int row = 0; row < kQuestionRows; ++row)
        screen_.SetCaption(QuestionRow(row), Cp932ToUtf8(rows[static_cast<size_t>(row)]));
    for (int i = 0; i < 5; ++i)
        screen_.SetCaption(AnswerLine(i), std::string(kAnswerPrefix[i]) + Cp932ToUtf8(AnswerText[i]));
    Tag = AnswerState::Answering;
    RecordQuestionOpened();
    Parameter.NextPhase();
}

void BattleEngine::RecordQuestionOpened() {
    std::array<std::string, 5> answers;
    for (int i = 0; i < 5; ++i) answers[i] = Cp932ToUtf8(AnswerText[i]);
    std::array<QuestionRecord::Outcome, 4> start;
    // Fallen players are recorded as down. Locked players, which includes both sit-outs and absent
    // seats, are recorded as sitting out. Everyone else starts as not having answered.
    for (int i = 0; i < 4; ++i) {
        start[i] = Player[i].Dead     ? QuestionRecord::Outcome::Down
                   : Player[i].Locked ? QuestionRecord::Outcome::SatOut
                                      : QuestionRecord::Outcome::NoAnswer;
    }
    // Answering opens with this tick, which began at LastTickTime.
    round_.QuestionOpened(QuizNumber, Cp932ToUtf8(QuizText), answers, CorrectAnswer, start, LastTickTime);
}

AnswerState BattleEngine::JudgeAnswer(uint8_t key) {
    const auto found = LookupAnswerKey(key);
    // A key that is not an answer key, or that belongs to an absent or already locked player, is
    // ignored and answering stays open.
    if (!found) return AnswerState::Answering;
    const int p = found->Player;
    const int answer = found->Answer;
    if (!Entered(p)) return AnswerState::Answering;
    TDruboPlayer& player = Player[p];
    if (player.Locked) return AnswerState::Answering;
    // One answer per player per question.
    player.Locked = true;
    player.AddAnswer();
    // The answer time comes from the clock when one is set, otherwise from the start of the
    // current tick.
    round_.Answered(p, answer, clock_ ? clock_->Milliseconds() : LastTickTime);
    screen_.SetFontColor(AnswerLine(answer), AnswerColour(p));
    if (answer == CorrectAnswer) {
        ShowCorrectMark();
        sound_.PlaySound(Cue::Correct);
        player.AddCombo();
        player.AddCorrect();
        ShowPlayerStats(p);
        ApplyAnswerEffects(p);
        Parameter.SetPhase(Phase::AfterCorrect);
        return AnswerState::Closed;
    }
    // The wrong answer is marked by its display position.
    screen_.SetVisible(IncorrectMark(answer), true);
    sound_.PlaySound(Cue::Incorrect);
    player.ResetCombo();
    ShowPlayerStats(p);
    if (settings_.WrongDamage || EntryCount == 1) WrongAnswerPenalty(p);
    if (settings_.WrongSkip) player.Skip = true;
    bool anyoneLeft = false;
    for (int i = 0; i < 4; ++i) anyoneLeft = anyoneLeft || (Entered(i) && !Player[i].Locked);
    // Every entered player is locked, so the returned Answering state cannot let any later key
    // through.
    if (!anyoneLeft) Parameter.SetPhase(Phase::TimeOver);
    return AnswerState::Answering;
}

void BattleEngine::ShowCorrectMark() {
    // Rows are 24 pixels apart: answer 2 puts the mark at 53.
    screen_.SetTop(CorrectMark, CorrectAnswer * 24 + 5);
    screen_.SetVisible(CorrectMark, true);
}

void BattleEngine::WrongAnswerPenalty(int p) {
    const int16_t amount =
        Damage::PenaltyAmount(settings_.Player[p].Level, QuizNumber, random_.Next15());
    // The cause only chooses the defeat caption: a lone player's miss is a blast, and a miss among
    // several is a self-blast.
    RecordAmount(p, amount, EntryCount == 1 ? Cause::Blast : Cause::SelfBlast, false);
}

void BattleEngine::TimeoutPenalty(int p) {
    const int16_t amount =
        Damage::PenaltyAmount(settings_.Player[p].Level, QuizNumber, random_.Next15());
    RecordAmount(p, amount, Cause::Sickness, false);
}

// Each living entered player draws one Next15 value in seat order. The answerer's value goes to
// recovery and everyone else's to an attack scaled by the answerer's combo and the time left.
void BattleEngine::ApplyAnswerEffects(int a) {
    for (int i = 0; i < 4; ++i) {
        if (!Entered(i) || Player[i].Dead) continue;
        const int r = random_.Next15();
        if (i == a) {
            const TDruboPlayer& p = Player[a];
            RecordAmount(a,
                         Damage::RecoveryAmount(settings_.Player[a].Level, p.CorrectCount,
                                                p.AnswerCount, p.Vitality, r),
                         Cause::Battle, true);
        } else {
            RecordAmount(i,
                         Damage::AttackAmount(settings_.Player[a].Level, settings_.Player[i].Level,
                                              Player[a].Combo, Parameter.TimeLeft,
                                              settings_.AnswerTime, AliveCount, QuizNumber, r),
                         Cause::Battle, false);
        }
    }
}

void BattleEngine::RecordAmount(int p, int16_t amount, Cause cause, bool answerer) {
    TDruboPlayer& player = Player[p];
    // Pending sums every effect of the question: positive is a loss and negative a gain.
    player.Pending = SaturatingAdd(player.Pending, amount);
    // A loss that takes exactly all the vitality is lethal too, and says why.
    if (player.Pending > 0 && player.Vitality <= player.Pending && deadCaption_[p].empty()) {
        static const char* const kCause[] = {"病 死", "戦 死", "爆 死", "自 爆"};
        SetDeadCaption(p, kCause[static_cast<int>(cause)]);
    }
    const Control panel = DamagePanel(p);
    // A penalty shows the amount of this hit. Battle effects show the running Pending, negated for
    // the answerer's cure, and the number is taken before ClampPending.
    if (cause != Cause::Battle) {
        screen_.SetFontColor(panel, Colour::Damage);
        screen_.SetCaption(panel, std::to_string(amount) + " Damage");
    } else if (answerer) {
        screen_.SetFontColor(panel, Colour::Cure);
        screen_.SetCaption(panel, std::to_string(-static_cast<int>(player.Pending)) + " Cure");
    } else {
        screen_.SetFontColor(panel, Colour::Damage);
        screen_.SetCaption(panel, std::to_string(player.Pending) + " Damage");
    }
    screen_.SetVisible(panel, true);
    ClampPending(p);
    PaintPending(p);
}

// Keeps Vitality−Pending within 0..1000. For example, Vitality 900 with Pending −300 would give
// 1200, so Pending becomes −100.
void BattleEngine::ClampPending(int p) {
    TDruboPlayer& player = Player[p];
    const int after = player.Vitality - player.Pending;
    if (after < 0) {
        player.Pending = player.Vitality;
    } else if (after > kFullVitality) {
        player.Pending = static_cast<int16_t>(player.Vitality - kFullVitality);
    }
}

void BattleEngine::PaintVitality(int i) {
    const int v = std::max<int>(0, Player[i].Vitality);
    // The bar scales 1000 to 111 pixels, so 500 fills 55. The bar turns red below 300.
    screen_.FillBox(VitalityBox(i), 0, v * kVitalityBoxWidth / 1000,
                    Player[i].Vitality >= kPinchVitality ? Colour::Vitality : Colour::PinchVitality);
}

void BattleEngine::PaintPending(int i) {
    const int v = Player[i].Vitality;
    const int after = v - Player[i].Pending;
    // With Vitality 600 and Pending 200 the loss band spans 44 to 66. A gain band runs from the
    // current vitality up to the vitality after the gain.
    if (Player[i].Pending > 0) {
        screen_.FillBox(VitalityBox(i), after * kVitalityBoxWidth / 1000, v * kVitalityBoxWidth / 1000,
                        Colour::PendingLoss);
    } else {
        screen_.FillBox(VitalityBox(i), v * kVitalityBoxWidth / 1000, after * kVitalityBoxWidth / 1000,
                        Colour::PendingGain);
    }
}

void BattleEngine::ShowPlayerStats(int i) {
    screen_.SetCaption(ComboLabel(i), std::to_string(Player[i].Combo) + "連");
    screen_.SetCaption(RateLabel(i), std::to_string(Player[i].CorrectRate()) + "％");
}
