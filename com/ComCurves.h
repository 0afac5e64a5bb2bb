#pragma once
#include <array>
#include <cstdint>

// How a computer player of each strength answers a question it may answer.
// Every question draws, from that player's own generator:
//  - whether it stays silent (SilentPerMille),
//  - otherwise whether it is right (RightPerMille, counted over all questions
//    offered, so wrong = 1000 - right - silent), a wrong answer taking one of
//    the four other lines with equal chance,
//  - the delay after the question is shown, uniform in MinDelayMs ..
//    MaxDelayMs inclusive.
// A delay that does not fit in the answer time means no answer (the time
// runs out on the player), so short answer times silence the weak players
// first. The rates hold for questions that nobody else ends early.
//
//   strength  right  wrong  silent  delay
//      5       85 %   13 %    2 %   1.5 - 3.0 s
//      4       73 %   23 %    4 %   2.0 - 4.5 s
//      3       60 %   33 %    7 %   2.5 - 6.0 s
//      2       47 %   43 %   10 %   3.2 - 7.5 s
//      1       35 %   50 %   15 %   4.0 - 9.0 s
struct ComCurve {
    int RightPerMille;
    int SilentPerMille;
    uint32_t MinDelayMs;
    uint32_t MaxDelayMs;
};

inline constexpr int kComMinStrength = 1;
inline constexpr int kComMaxStrength = 5;
inline constexpr int kComDefaultStrength = 3;
inline constexpr int kComPlayers = 4;       // Player1 .. Player4
inline constexpr int kComAnswerLines = 5;   // answer lines 0 .. 4

// Index: strength - 1.
inline constexpr std::array<ComCurve, kComMaxStrength> kComCurves{{
    {350, 150, 4000, 9000},
    {470, 100, 3200, 7500},
    {600, 70, 2500, 6000},
    {730, 40, 2000, 4500},
    {850, 20, 1500, 3000},
}};

// The curve of a strength; strengths outside 1..5 take the nearest one.
constexpr const ComCurve& ComCurveFor(int strength) {
    const int s = strength < kComMinStrength ? kComMinStrength
                : strength > kComMaxStrength ? kComMaxStrength
                                             : strength;
    return kComCurves[static_cast<std::size_t>(s - 1)];
}
