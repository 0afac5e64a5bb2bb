#include <QtTest>

#include <climits>
#include <cmath>
#include <cstdint>

#include "Damage.h"

namespace {

enum Kind { Penalty, Recovery, Attack };

// The decimal constants as the rules give them: the double nearest 0.01, the
// extended value nearest 1/6.
struct RuleConstants {
    static constexpr long double kHundredth = 0.01;
    static constexpr long double kSixth = 1.0L / 6;
};
struct HundredthInExtended : RuleConstants {
    static constexpr long double kHundredth = 0.01L;
};
struct SixthInDouble : RuleConstants {
    static constexpr long double kSixth = 1.0 / 6;
};

// An evaluation of the three amounts written out independently of the game's
// code, step by step as the rules state them. The parameters select the
// precision of the arithmetic, whether each step is rounded to float, whether
// u is rounded to float before use, and two constants; the game's rule is
// <long double, true, false, RuleConstants>. The other variants exist to show
// which inputs tell them apart.
template <typename R, bool kRoundSteps, bool kRoundU, typename K = RuleConstants>
struct Reference {
    static R S(R x) {
        if constexpr (kRoundSteps) {
            float f = static_cast<float>(x);
            return f;
        } else {
            return x;
        }
    }
    static R U(int r) {
        R u = R(r) * (R(1) / R(32767));
        if constexpr (kRoundU) u = static_cast<float>(u);
        return u;
    }
    static long long Cut(R x) { return static_cast<long long>(std::trunc(x)); }

    static long long Penalty(int level, int quiz, int r) {
        R u = U(r);
        R p1 = S(R(6 - level) * R(50));
        R p2 = S((R(quiz) * R(K::kHundredth) + R(1)) * p1);
        R p3 = S((u * R(0.4) + R(0.8)) * p2);
        return Cut(p3);
    }
    static long long Recovery(int level, int correct, int answers, int vitality, int r) {
        R u = U(r);
        R c1 = S((R(level - 3) * R(0.2) + R(1)) * R(-300));
        R c2 = S((R(correct) / R(answers)) * c1);
        R c3 = S(R(vitality < 300 ? 2 : 1) * c2);
        R c4 = S((u * R(0.6) + R(0.7)) * c3);
        return Cut(c4);
    }
    static long long Attack(int la, int lv, int combo, int timeLeft, int answerTime, int alive,
                            int quiz, int r) {
        R u = U(r);
        R t = static_cast<float>(R(timeLeft) / (R(answerTime) * R(1000)));
        R a1 = S((R(la - 3) * R(0.1) + R(1)) * R(250));
        R a2 = S(a1 / (R(lv - 3) * R(0.2) + R(1)));
        R a3 = S((R(combo) * R(0.1) + R(1)) * a2);
        R a4 = S(t * a3);
        R a5 = S(a4 / (R(alive + 2) * R(K::kSixth)));
        R a6 = S((R(quiz) * R(K::kHundredth) + R(1)) * a5);
        R a7 = S((u * R(0.4) + R(0.8)) * a6);
        return Cut(a7);
    }
};

using Exact = Reference<long double, true, false>;

long long Evaluate(Kind kind, const QList<int>& a, int r) {
    switch (kind) {
    case Penalty: return Damage::PenaltyAmount(a[0], a[1], r);
    case Recovery: return Damage::RecoveryAmount(a[0], a[1], a[2], a[3], r);
    case Attack: return Damage::AttackAmount(a[0], a[1], a[2], a[3], a[4], a[5], a[6], r);
    }
    return 0;
}

}  // namespace

class TestDamage : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void pinchDoublesRecovery_data();
    void pinchDoublesRecovery();
    void gridMatchesReference();
    void precisionDecides_data();
    void precisionDecides();
    void outOfRangeSaturates_data();
    void outOfRangeSaturates();
};

// Arguments: penalty (level, quiz number); recovery (level, correct count,
// answer count, vitality); attack (attacker level, victim level, attacker
// combo, time left ms, answer time s, alive count, quiz number).
void TestDamage::workedExamples_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("expected");

    constexpr int kNotGiven = INT_MIN;
    struct Row {
        Kind kind;
        QList<int> args;
        int at0, atMid, atMax;
    };
    const Row rows[] = {
        {Penalty, {3, 1}, 121, 151, 181},
        {Penalty, {1, 1}, 202, 252, 303},
        {Penalty, {5, 1}, 40, 50, 60},
        {Penalty, {1, 10}, 220, 275, 330},
        {Penalty, {3, 20}, 144, 180, 216},
        {Penalty, {3, 100}, 240, 300, 360},
        {Recovery, {3, 1, 1, 800}, -210, -300, -390},
        {Recovery, {3, 1, 1, 300}, -210, -300, -390},
        {Recovery, {3, 1, 1, 299}, -420, -600, -780},
        {Recovery, {5, 2, 4, 250}, -294, -420, -546},
        {Recovery, {1, 1, 3, 900}, -42, -60, -78},
        {Recovery, {5, 5, 5, 100}, -588, -840, -1092},
        {Attack, {3, 3, 1, 10000, 10, 4, 1}, 222, 277, 333},
        {Attack, {3, 3, 1, 5000, 10, 4, 1}, 111, 138, 166},
        {Attack, {3, 3, 1, 10000, 10, 2, 1}, 333, 416, 499},
        {Attack, {5, 1, 1, 10000, 10, 2, 1}, 666, 833, 999},
        {Attack, {1, 5, 1, 50, 10, 4, 1}, 0, 0, 0},
        {Attack, {3, 3, 5, 8000, 10, 3, 12}, 322, 403, 483},
        {Attack, {3, 3, 2, 2500, 5, 2, 7}, 192, 240, 288},
        {Attack, {5, 1, 10, 10000, 10, 2, 30}, 1560, 1950, 2340},
        // The two losses of the worked question: penalty at question 4, then
        // an attack with combo 2, 6000 of 10000 ms left, three alive.
        {Penalty, {3, 4}, kNotGiven, 156, kNotGiven},
        {Attack, {3, 3, 2, 6000, 10, 3, 4}, kNotGiven, 224, kNotGiven},
    };
    static const char* const kKindName[] = {"penalty", "recovery", "attack"};
    for (const Row& row : rows) {
        const int expected[] = {row.at0, row.atMid, row.atMax};
        const int rs[] = {0, 16384, 32767};
        for (int i = 0; i < 3; ++i) {
            if (expected[i] == kNotGiven) continue;
            QStringList args;
            for (int a : row.args) args << QString::number(a);
            QTest::addRow("%s %s r=%d", kKindName[row.kind], qPrintable(args.join(',')), rs[i])
                << int(row.kind) << row.args << rs[i] << expected[i];
        }
    }
}

void TestDamage::workedExamples() {
    QFETCH(int, kind);
    QFETCH(QList<int>, args);
    QFETCH(int, r);
    QFETCH(int, expected);
    QCOMPARE(Evaluate(Kind(kind), args, r), expected);
}

void TestDamage::pinchDoublesRecovery_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("r");
    for (int level = 1; level <= 5; ++level)
        for (int r : {0, 12345, 32767})
            QTest::addRow("level %d 3/4 r=%d", level, r) << level << 3 << 4 << r;
}

// Below 300 vitality the cure is doubled before the random factor, so the
// amount at 299 is twice the unrounded amount at 300, not twice the
// truncated one: it may differ from 2 x (amount at 300) by one point.
void TestDamage::pinchDoublesRecovery() {
    QFETCH(int, level);
    QFETCH(int, correct);
    QFETCH(int, answers);
    QFETCH(int, r);
    const int at300 = Damage::RecoveryAmount(level, correct, answers, 300, r);
    const int at299 = Damage::RecoveryAmount(level, correct, answers, 299, r);
    QVERIFY2(std::abs(at299 - 2 * at300) <= 1, qPrintable(QString("%1 vs %2").arg(at299).arg(at300)));
    for (int v : {0, 1, 150, 298})
        QCOMPARE(Damage::RecoveryAmount(level, correct, answers, v, r), at299);
    for (int v : {301, 700, 999, 1000})
        QCOMPARE(Damage::RecoveryAmount(level, correct, answers, v, r), at300);
}

// Every input a battle can produce, on a grid, against the reference: catches
// a compiler that keeps extra precision past a float rounding, contracts a
// multiply-add, or folds constants differently.
void TestDamage::gridMatchesReference() {
    int mismatches = 0;
    auto check = [&](long long got, long long want, auto describe) {
        if (got != want && ++mismatches <= 10)
            qWarning("%s: got %lld, reference %lld", qPrintable(describe()), got, want);
    };
    for (int level = 1; level <= 5; ++level)
        for (int quiz = 1; quiz <= 120; ++quiz)
            for (int r = quiz % 7; r <= 32767; r += 53)
                check(Damage::PenaltyAmount(level, quiz, r), Exact::Penalty(level, quiz, r),
                      [&] { return QString("penalty %1,%2 r=%3").arg(level).arg(quiz).arg(r); });
    for (int level = 1; level <= 5; ++level)
        for (int answers = 1; answers <= 24; ++answers)
            for (int correct = 1; correct <= answers; ++correct)
                for (int vitality : {299, 300})
                    for (int r = (answers + correct) % 11; r <= 32767; r += 211)
                        check(Damage::RecoveryAmount(level, correct, answers, vitality, r),
                              Exact::Recovery(level, correct, answers, vitality, r),
                              [&] {
                                  return QString("recovery %1,%2/%3,%4 r=%5")
                                      .arg(level).arg(correct).arg(answers).arg(vitality).arg(r);
                              });
    for (int la = 1; la <= 5; ++la)
        for (int lv = 1; lv <= 5; ++lv)
            for (int combo : {1, 2, 3, 5, 9, 17})
                for (int answerTime : {1, 3, 7, 10, 20})
                    for (int timeLeft = answerTime * 1000; timeLeft > 0; timeLeft -= 50 * answerTime + 100)
                        for (int alive = 1; alive <= 4; ++alive)
                            for (int quiz : {1, 2, 13, 40})
                                for (int r = (timeLeft / 50) % 97; r <= 32767; r += 4093)
                                    check(Damage::AttackAmount(la, lv, combo, timeLeft, answerTime, alive, quiz, r),
                                          Exact::Attack(la, lv, combo, timeLeft, answerTime, alive, quiz, r),
                                          [&] {
                                              return QString("attack %1,%2,%3,%4,%5,%6,%7 r=%8")
                                                  .arg(la).arg(lv).arg(combo).arg(timeLeft)
                                                  .arg(answerTime).arg(alive).arg(quiz).arg(r);
                                          });
    QCOMPARE(mismatches, 0);
}

// Inputs where a simpler evaluation comes out one point off. The expected
// values were also confirmed with exact rational arithmetic rounded to a
// 64-bit significand and to float at each step. Each row checks that the
// alternative really differs there, so the row keeps its meaning.
void TestDamage::precisionDecides_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("expected");
    QTest::addColumn<qlonglong>("alternative");

    using Double = Reference<double, true, false>;
    using Unrounded = Reference<long double, false, false>;
    using FloatU = Reference<long double, true, true>;
    using Sixth = Reference<long double, true, false, SixthInDouble>;
    using Hundredth = Reference<long double, true, false, HundredthInExtended>;
    QTest::newRow("attack in double precision")
        << int(Attack) << QList<int>{3, 3, 2, 9800, 10, 3, 3} << 30499 << 426
        << qlonglong(Double::Attack(3, 3, 2, 9800, 10, 3, 3, 30499));
    QTest::newRow("attack with 0.01 in extended precision")
        << int(Attack) << QList<int>{3, 3, 2, 9800, 10, 3, 3} << 30499 << 426
        << qlonglong(Hundredth::Attack(3, 3, 2, 9800, 10, 3, 3, 30499));
    QTest::newRow("attack with 1/6 in double precision")
        << int(Attack) << QList<int>{1, 1, 1, 10000, 10, 2, 1} << 2153 << 458
        << qlonglong(Sixth::Attack(1, 1, 1, 10000, 10, 2, 1, 2153));
    QTest::newRow("recovery of level 1 without the float roundings")
        << int(Recovery) << QList<int>{1, 1, 3, 900} << 0 << -42
        << qlonglong(Unrounded::Recovery(1, 1, 3, 900, 0));
    QTest::newRow("penalty with u rounded to float")
        << int(Penalty) << QList<int>{1, 77} << 31286 << 522
        << qlonglong(FloatU::Penalty(1, 77, 31286));
}

void TestDamage::precisionDecides() {
    QFETCH(int, kind);
    QFETCH(QList<int>, args);
    QFETCH(int, r);
    QFETCH(int, expected);
    QFETCH(qlonglong, alternative);
    QCOMPARE(Evaluate(Kind(kind), args, r), expected);
    QVERIFY(alternative != expected);
}

void TestDamage::outOfRangeSaturates_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("expected");
    QTest::newRow("penalty beyond 32767")
        << int(Penalty) << QList<int>{1, 100000} << 32767 << 32767;
    QTest::newRow("penalty at question 2^31-1")
        << int(Penalty) << QList<int>{1, 2147483647} << 0 << 32767;
    QTest::newRow("cure beyond -32768")
        << int(Recovery) << QList<int>{1000, 1, 1, 0} << 32767 << -32768;
    QTest::newRow("attack of a combo of thousands")
        << int(Attack) << QList<int>{5, 1, 30000, 10000, 10, 1, 30000} << 32767 << 32767;
    QTest::newRow("no answers counted gives no cure")
        << int(Recovery) << QList<int>{3, 0, 0, 500} << 100 << 0;
    QTest::newRow("no answer time, no time left")
        << int(Attack) << QList<int>{3, 3, 1, 0, 0, 4, 1} << 100 << 0;
    QTest::newRow("no answer time with time left")
        << int(Attack) << QList<int>{3, 3, 1, 5000, 0, 4, 1} << 100 << 32767;
}

void TestDamage::outOfRangeSaturates() {
    QFETCH(int, kind);
    QFETCH(QList<int>, args);
    QFETCH(int, r);
    QFETCH(int, expected);
    QCOMPARE(Evaluate(Kind(kind), args, r), expected);
}

QTEST_APPLESS_MAIN(TestDamage)
#include "tst_damage_amounts.moc"
