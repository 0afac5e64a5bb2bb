#include "Damage.h"

#include <cmath>
#include <limits>

#include "BattleConstants.h"

// Every amount is a chain of steps. Each step is evaluated in x87 extended
// precision and its result rounded to float before the next step reads it;
// the last result is truncated toward zero. Amounts of a single point depend
// on this exact sequence (a plain double evaluation of the same steps, or an
// extended one without the float roundings, comes out one point off for some
// inputs), so nothing here may be regrouped or folded into fewer roundings.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the vitality amounts need 80-bit extended long double (x87)");

namespace {

using Ext = long double;

// Decimal constants are the nearest doubles, widened exactly to extended.
constexpr Ext kHundredth = 0.01;
constexpr Ext kTenth = 0.1;
constexpr Ext kFifth = 0.2;
constexpr Ext kRandomSpanLoss = 0.4;   // loss factor 0.8 .. 1.2
constexpr Ext kRandomBaseLoss = 0.8;
constexpr Ext kRandomSpanCure = 0.6;   // cure factor 0.7 .. 1.3
constexpr Ext kRandomBaseCure = 0.7;
// These two are the nearest extended values.
constexpr Ext kOneOverRandomMax = 1.0L / 32767;
constexpr Ext kSixth = 1.0L / 6;

constexpr Ext kPenaltyPerLevel = 50;
constexpr Ext kCureBase = -300;
constexpr Ext kAttackBase = 250;
constexpr Ext kMsPerSecond = 1000;

// Rounds one step's result to float. The volatile store keeps the compiler
// from carrying extended precision past the rounding at any optimisation
// level. A result beyond the float range becomes an infinity (a plain
// conversion would be undefined), which the final truncation saturates.
Ext Step(Ext x) {
    constexpr Ext kFloatMax = std::numeric_limits<float>::max();
    if (x > kFloatMax) return std::numeric_limits<float>::infinity();
    if (x < -kFloatMax) return -std::numeric_limits<float>::infinity();
    volatile float rounded = static_cast<float>(x);
    return rounded;
}

// The random factor's u, 0 <= u <= 1, stays in extended precision inside the
// step that uses it.
Ext Unit(int r) {
    return static_cast<Ext>(r) * kOneOverRandomMax;
}

// Truncates toward zero into 16 bits. Results outside that range stop at its
// bounds instead of wrapping; a result that is not a number (only reachable
// with meaningless inputs such as no answers at all) is no change.
int16_t ToAmount(Ext x) {
    if (std::isnan(x)) return 0;
    if (x >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (x <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(static_cast<int32_t>(x));
}

}  // namespace

namespace Damage {

int16_t PenaltyAmount(int level, int quizNumber, int r) {
    const Ext u = Unit(r);
    const Ext p1 = Step((6 - static_cast<Ext>(level)) * kPenaltyPerLevel);
    const Ext p2 = Step((static_cast<Ext>(quizNumber) * kHundredth + 1) * p1);
    const Ext p3 = Step((u * kRandomSpanLoss + kRandomBaseLoss) * p2);
    return ToAmount(p3);
}

int16_t RecoveryAmount(int level, int correctCount, int answerCount, int vitality, int r) {
    const Ext u = Unit(r);
    const Ext c1 = Step(((static_cast<Ext>(level) - 3) * kFifth + 1) * kCureBase);
    const Ext c2 = Step((static_cast<Ext>(correctCount) / static_cast<Ext>(answerCount)) * c1);
    const Ext k = vitality < BattleConstants::kPinchVitality ? 2 : 1;
    const Ext c3 = Step(k * c2);
    const Ext c4 = Step((u * kRandomSpanCure + kRandomBaseCure) * c3);
    return ToAmount(c4);
}

int16_t AttackAmount(int attackerLevel, int victimLevel, int attackerCombo, int timeLeft,
                     int answerTime, int aliveCount, int quizNumber, int r) {
    const Ext t = Step(static_cast<Ext>(timeLeft) / (static_cast<Ext>(answerTime) * kMsPerSecond));
    const Ext u = Unit(r);
    const Ext a1 = Step(((static_cast<Ext>(attackerLevel) - 3) * kTenth + 1) * kAttackBase);
    const Ext a2 = Step(a1 / ((static_cast<Ext>(victimLevel) - 3) * kFifth + 1));
    const Ext a3 = Step((static_cast<Ext>(attackerCombo) * kTenth + 1) * a2);
    const Ext a4 = Step(t * a3);
    const Ext a5 = Step(a4 / ((static_cast<Ext>(aliveCount) + 2) * kSixth));
    const Ext a6 = Step((static_cast<Ext>(quizNumber) * kHundredth + 1) * a5);
    const Ext a7 = Step((u * kRandomSpanLoss + kRandomBaseLoss) * a6);
    return ToAmount(a7);
}

}  // namespace Damage
