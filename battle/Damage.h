#pragma once
#include <cstdint>

// The three vitality amounts: positive is a loss, negative a gain. r is the
// 15-bit random value (0..32767), timeLeft in milliseconds. Each step is
// evaluated in extended precision and rounded to float before the next one;
// the last result is truncated toward zero.
namespace Damage {

int16_t PenaltyAmount(int level, int quizNumber, int r);
int16_t RecoveryAmount(int level, int correctCount, int answerCount, int vitality, int r);
int16_t AttackAmount(int attackerLevel, int victimLevel, int attackerCombo, int timeLeft,
                     int answerTime, int aliveCount, int quizNumber, int r);

}  // namespace Damage
