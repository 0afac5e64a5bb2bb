/*
 * Draws a question by turning one 31-bit value into a 1-based position among every drawable
 * question, then walking the slots in order to find which slot holds that position. The answers
 * are then mixed by random swaps while the correct one's place is followed.
 */
#include "QuestionDraw.h"

#include <utility>

namespace QuestionDraw {

int32_t DrawableTotal(const QuizSlotArray& slots, const LeftOut& leftOut) {
    int32_t total = 0;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].Used && !leftOut[s]) total += slots[s].QuizCount;
    }
    return total;
}

std::optional<Pick> PickQuestion(const QuizSlotArray& slots, const LeftOut& leftOut, IRandom& random) {
    const int32_t total = DrawableTotal(slots, leftOut);
    if (total <= 0) return std::nullopt;
    // k runs 1..total: with counts 3 and 5 and k = 5, the first slot fails, k drops to 2, and the
    // second slot gives number 2.
    int32_t k = random.Next31() % total + 1;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const TQuizSlot& slot = slots[s];
        if (!slot.Used || leftOut[s]) continue;
        if (slot.QuizCount >= k) return Pick{s, k};
        k -= slot.QuizCount;
    }
    return std::nullopt;   // cannot happen while total > 0
}

int ShuffleAnswers(std::array<std::string, 5>& answers, IRandom& random) {
    int correct = 0;
    for (int n = 0; n < 100; ++n) {
        const int a = random.Next31() % 5;
        const int b = random.Next31() % 5;
        std::swap(answers[static_cast<std::size_t>(a)], answers[static_cast<std::size_t>(b)]);
        // Each swap carries the correct answer along; a == b leaves it where it was.
        if (a == correct) {
            correct = b;
        } else if (b == correct) {
            correct = a;
        }
    }
    return correct;
}

}  // namespace QuestionDraw
