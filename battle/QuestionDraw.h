#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "IRandom.h"
#include "TQuizSlot.h"

// The question drawing of a battle as pure functions over the battle's
// generator: which question, and in which order its answers are shown.
namespace QuestionDraw {

// Slots left out of the draw (their file changed since it was examined).
using LeftOut = std::array<bool, kSlotCount>;

// A question by its slot and its number in that slot's file (1-based).
struct Pick {
    std::size_t Slot = 0;
    int32_t Number = 0;
};

// The questions of the used slots that are not left out.
int32_t DrawableTotal(const QuizSlotArray& slots, const LeftOut& leftOut);

// One 31-bit draw weighs every drawable question alike; nothing is drawn
// (and the generator is not touched) when there is none.
std::optional<Pick> PickQuestion(const QuizSlotArray& slots, const LeftOut& leftOut, IRandom& random);

// A hundred swaps of two answer lines each chosen by a 31-bit draw; the
// answers come in with the correct one first. Returns where the correct one
// ends.
int ShuffleAnswers(std::array<std::string, 5>& answers, IRandom& random);

}  // namespace QuestionDraw
