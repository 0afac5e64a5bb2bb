/*
 * Builds a timed list of named cues by playing out battle questions tick by tick, then replays
 * that list against a steady clock through a sound player. The constructor adds cues only through
 * add(), which turns a tick and a millisecond offset into a time from the start. Cues are added in
 * time order, so the last cue's time is the script's length. play() waits in a Qt event loop until
 * each cue is due, then asks the player for it and records when.
 */
#include "CueScript.h"

#include <QEventLoop>
#include <QTimer>
#include <cmath>

#include "BattleConstants.h"
#include "ISoundPlayer.h"
#include "QtSoundPlayer.h"

using namespace BattleConstants;

namespace {
constexpr int kQuestionsPerRound = 4;
constexpr int kCountdownTicks = 20;   // a short answer time: one second
constexpr int kToNextQuestionTicks = int(kShakeSteps + kSettleWaitTicks) + 3;
constexpr int kRoundStartTicks = int(kReadyWaitTicks) + 1 + kFullVitality / kFillPerTick + 1;
constexpr int kResultTicks = 2;

// The cue whose file the script names.
::Cue CueOfFile(const std::string& name) {
    // Steps through the Cue values from 0 until cueFileName returns null or the name matches, so
    // an unknown name yields the first value without a file name.
    for (int c = 0;; ++c) {
        const char* file = QtSoundPlayer::cueFileName(static_cast<::Cue>(c));
        if (!file || name == file) return static_cast<::Cue>(c);
    }
}
}  // namespace

void CueScript::add(int tick, int afterTickMs, const char* name) {
    cues_.push_back({tick * kTickMs + afterTickMs, name});
}

CueScript::CueScript(int minCues, double minSeconds, Pacing pacing) {
    // Brisk divides with integer division and both pacings add one tick: 10 ticks become 11 under
    // Rules and 4 under Brisk.
    const auto wait = [pacing](uint32_t ticks) { return int(pacing == Pacing::Rules ? ticks : ticks / 3) + 1; };
    int tick = 0;
    // The loop stops only once both limits are met; with minCues 0 and minSeconds 0, no question
    // is scripted and seconds() returns 0.
    for (int question = 0; int(cues_.size()) < minCues || tick * kTickMs < minSeconds * 1000; ++question) {
        add(tick, 0, "question.wav");
        const int asked = tick + wait(kRevealWaitTicks);
        int ended;   // the tick of the blows
        // The four question kinds repeat in turn, so each round of kQuestionsPerRound questions
        // holds one of each.
        switch (question % 4) {
        case 0: {   // time over: phase 13 and the fifth tick of phase 14
            const int over = asked + kCountdownTicks;
            add(over, 0, "incorrect.wav");
            add(over + int(kSecondBuzzerWaitTicks) + 1, 0, "incorrect.wav");
            ended = over + int(kSecondBuzzerWaitTicks) + 1 + wait(kDecisionWaitTicks) + 1;
            add(ended, 0, "hit.wav");
            break;
        }
        case 1: {   // two wrong answers, then a correct one
            add(asked + 4, 17, "incorrect.wav");
            add(asked + 6, 29, "incorrect.wav");
            add(asked + 11, 33, "correct.wav");
            ended = asked + 11 + wait(kAfterCorrectWaitTicks) + 1;
            add(ended, 0, "hit.wav");
            break;
        }
        case 2: {   // the last player's wrong answer just before a tick: phase 13 at once
            const int key = asked + 7;
            // 40 ms is under one kTickMs, so this cue still comes before the next tick's cue and
            // the list stays in time order.
            add(key, 40, "incorrect.wav");
            add(key + 1, 0, "incorrect.wav");
            add(key + 1 + int(kSecondBuzzerWaitTicks) + 1, 0, "incorrect.wav");
            ended = key + 1 + int(kSecondBuzzerWaitTicks) + 1 + wait(kDecisionWaitTicks) + 1;
            add(ended, 0, "hit.wav");
            break;
        }
        default:    // a correct answer that only heals: no blow, no sound
            add(asked + 3, 8, "correct.wav");
            ended = asked + 3 + wait(kAfterCorrectWaitTicks) + 1;
            break;
        }
        tick = ended + kToNextQuestionTicks;
        // The round end follows every fourth question and pushes the next question back by the
        // result, wins and round-start waits.
        if (question % kQuestionsPerRound == kQuestionsPerRound - 1) {
            add(tick, 0, "cong.wav");
            tick += kResultTicks + int(kWinsWaitTicks) + kRoundStartTicks;
        }
    }
}

double CueScript::seconds() const {
    return cues_.empty() ? 0 : cues_.back().atMs / 1000.0;
}

CueScript::Played CueScript::play(ISoundPlayer& player, const std::function<void(size_t)>& afterCue) const {
    Played played;
    QEventLoop loop;
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < cues_.size(); ++i) {
        const Clock::time_point due = start + std::chrono::milliseconds(cues_[i].atMs);
        // The clock is checked again after each run of the loop, because the loop can return
        // before the timer fires.
        for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
            const auto left = std::chrono::duration<double, std::milli>(due - now).count();
            // Rounding the remaining time up keeps the timer from firing before the cue is due.
            QTimer::singleShot(int(std::ceil(left)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const Clock::time_point asked = Clock::now();
        player.PlaySound(CueOfFile(cues_[i].name));
        // Only the PlaySound call itself is timed, not the wait before it.
        played.longestCall = std::max(played.longestCall, Clock::now() - asked);
        played.requested.push_back(asked);
        // Due times are counted from the start, so the time afterCue takes only shortens the next
        // wait unless it runs past the next cue.
        if (afterCue) afterCue(i);
    }
    return played;
}
