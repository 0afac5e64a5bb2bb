#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "IBattleScreen.h"
#include "IClock.h"
#include "IRandom.h"
#include "ISoundPlayer.h"
#include "RoundRecord.h"
#include "TGameSettings.h"
#include "TQuizSlot.h"
#include "records/AnswerState.h"
#include "records/drubo_parameter.h"
#include "records/drubo_player.h"

// The rules of one battle: records, phase machine, question drawing, answer
// judging and damage. It owns no widget: it keeps its own copies of the
// settings and slots it was started with, draws through IBattleScreen and
// sounds through ISoundPlayer. One BattleEngine lives exactly as long as its
// battle window.
class BattleEngine {
public:
    // Does what the battle window's creation prepares: records, hidden panels
    // of absent players, timer maxima, EntryCount. The caller seeds random.
    BattleEngine(const TGameSettings& settings, const QuizSlotArray& slots, IBattleScreen& screen,
                 ISoundPlayer& sound, IRandom& random);

    // The tick: runs one step of the current phase when more than 50 ms have
    // passed since the last tick began (unsigned, so a wrap of the clock is
    // harmless). `now` is read before, `nowAfterCheck` is the second reading
    // stored as the start of the tick. Returns whether a step ran.
    bool GameIdle(uint32_t now, uint32_t nowAfterCheck);
    bool GameIdle(uint32_t now) { return GameIdle(now, now); }
    // Milliseconds from `now` until GameIdle will run a step (0 when due).
    uint32_t MillisecondsUntilDue(uint32_t now) const;
    // One step of the current phase, without pacing.
    void Step();

    // A character typed in the battle window, as its code page 932 byte.
    void FormKeyPress(uint8_t key);

    // Drawing operations the window's paint handlers and the rules share.
    void PaintVitality(int player);
    void PaintPending(int player);
    void ShowPlayerStats(int player);

    // The clock an answer's time is read from for the round's record (it
    // must outlive its use); without one, the start of the last tick.
    void SetClock(IClock* clock) { clock_ = clock; }
    // The questions of the current round and everyone's answers.
    const RoundRecord& Round() const { return round_; }

    // True once the battle asked its window to close; no step runs after it.
    bool Closing() const { return closing_; }

    // State, public as the rules read and write it directly.
    TDruboParameter Parameter;
    std::array<TDruboPlayer, 4> Player;
    AnswerState Tag = AnswerState::Closed;
    int16_t EntryCount = 0;
    int16_t AliveCount = 0;
    uint16_t QuizNumber = 0;
    std::string QuizText;                 // code page 932
    std::array<std::string, 5> AnswerText; // code page 932, display order
    int16_t CorrectAnswer = 0;
    // Start at 0 with each battle window.
    uint32_t LastTickTime = 0;
    uint32_t WaitCounter = 0;
    uint32_t ShakeCounter = 0;

    // Operations of the question, judging and damage rules.
    bool WaitTicks(uint32_t count);
    void ClearQuestionDisplay();
    void DrawQuestion();
    void ShowQuestion();
    AnswerState JudgeAnswer(uint8_t key);
    AnswerState RestartKey(uint8_t key);
    void WrongAnswerPenalty(int player);
    void TimeoutPenalty(int player);
    void ApplyAnswerEffects(int answerer);
    void ClampPending(int player);

    // The caption last written to a player's defeat panel (UTF-8).
    const std::string& DeadCaption(int i) const { return deadCaption_[i]; }

private:
    enum class Cause { Sickness, Battle, Blast, SelfBlast };
    void RecordAmount(int player, int16_t amount, Cause cause, bool answerer);
    void RoundSetup();
    void FillStep();
    void QuestionSetup();
    void CountdownStep();
    void TimeOverStep();
    void ShowCorrectMark();
    void RecordQuestionOpened();
    bool AnyPendingLoss() const;
    void DecisionStep();
    void DamageStep();
    void ShakeStep();
    void DefeatStep();
    void ResultStep();
    void WinsStep();
    void SetDeadCaption(int i, const std::string& text);
    bool Entered(int i) const { return settings_.Player[i].Entry; }

    const TGameSettings settings_;
    const QuizSlotArray slots_;
    IBattleScreen& screen_;
    ISoundPlayer& sound_;
    IRandom& random_;
    std::array<std::string, 4> deadCaption_;
    std::array<bool, kSlotCount> unreadable_{};   // slots left out after a failed read
    bool closing_ = false;
    IClock* clock_ = nullptr;
    RoundRecord round_;
};
