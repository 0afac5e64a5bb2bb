#pragma once
#include <compare>

// The battle window's controls as the rules name them: a kind and, for the
// numbered ones, the player (0..3), answer line (0..4), question row (0..2)
// or timer bar (0..1). The window maps each to its own widget.
enum class ControlKind {
    ReadyPanel,       // the big centre panel: "Ready?" and the round's result
    RestartHint,      // the line that asks for the rematch key
    QuestionNumber,   // "第N問"
    GameOverPanel,    // "時 間 切 れ" / "全  滅"
    CorrectMark,      // the circle on the correct answer line
    TimerBar,         // by bar (0 left, 1 right)
    QuestionRow,      // by row
    AnswerLine,       // by answer line
    IncorrectMark,    // by answer line
    PlayerPanel,      // by player
    VitalityBox,      // by player
    ComboLabel,       // by player
    RateLabel,        // by player
    DamagePanel,      // by player
    DeadPanel,        // by player
};

struct Control {
    ControlKind Kind;
    int Index = 0;

    friend constexpr auto operator<=>(const Control&, const Control&) = default;
};

// The controls by name, for the rules and their tests.
namespace Controls {
inline constexpr Control ReadyPanel{ControlKind::ReadyPanel};
inline constexpr Control RestartHint{ControlKind::RestartHint};
inline constexpr Control QuestionNumber{ControlKind::QuestionNumber};
inline constexpr Control GameOverPanel{ControlKind::GameOverPanel};
inline constexpr Control CorrectMark{ControlKind::CorrectMark};
constexpr Control TimerBar(int bar) { return {ControlKind::TimerBar, bar}; }
constexpr Control QuestionRow(int row) { return {ControlKind::QuestionRow, row}; }
constexpr Control AnswerLine(int line) { return {ControlKind::AnswerLine, line}; }
constexpr Control IncorrectMark(int line) { return {ControlKind::IncorrectMark, line}; }
constexpr Control PlayerPanel(int player) { return {ControlKind::PlayerPanel, player}; }
constexpr Control VitalityBox(int player) { return {ControlKind::VitalityBox, player}; }
constexpr Control ComboLabel(int player) { return {ControlKind::ComboLabel, player}; }
constexpr Control RateLabel(int player) { return {ControlKind::RateLabel, player}; }
constexpr Control DamagePanel(int player) { return {ControlKind::DamagePanel, player}; }
constexpr Control DeadPanel(int player) { return {ControlKind::DeadPanel, player}; }
}  // namespace Controls
