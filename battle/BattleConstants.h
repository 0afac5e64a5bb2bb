#pragma once
#include <cstdint>

// Every pacing and layout constant of the battle in one place.
namespace BattleConstants {

inline constexpr uint32_t kTickIntervalMs = 50;        // a tick runs when MORE than this has passed
inline constexpr uint32_t kReadyWaitTicks = 10;        // Phase::ReadyWait
inline constexpr int16_t kFillPerTick = 40;            // Phase::Fill
inline constexpr uint32_t kRevealWaitTicks = 30;       // Phase::Reveal
inline constexpr int16_t kCountDownMs = 50;            // Phase::Countdown
inline constexpr uint32_t kSecondBuzzerWaitTicks = 4;  // Phase::SecondBuzzer
inline constexpr uint32_t kDecisionWaitTicks = 40;     // Phase::Decision
inline constexpr uint32_t kAfterCorrectWaitTicks = 30; // Phase::AfterCorrect
inline constexpr uint32_t kShakeSteps = 8;             // Phase::Shake
inline constexpr int kShakeTopOdd = 290;
inline constexpr int kShakeTopEven = 270;
inline constexpr int kPlayerPanelTop = 280;
inline constexpr uint32_t kSettleWaitTicks = 5;        // Phase::Settle
inline constexpr uint32_t kWinsWaitTicks = 20;         // Phase::Wins

inline constexpr int16_t kFullVitality = 1000;
inline constexpr int16_t kPinchVitality = 300;         // below this the bar is red
inline constexpr int kVitalityBoxWidth = 111;
inline constexpr int kVitalityBoxHeight = 7;

inline constexpr int kQuestionRowBytes = 40;
inline constexpr int kQuestionRows = 3;

// The battle window's layout marks its auto-size labels with this property.
inline constexpr char kAutoSizeProperty[] = "autoSize";

inline constexpr int kReadyFontPoints = 48;
inline constexpr int kReadySmallFontPoints = 24;

}  // namespace BattleConstants
