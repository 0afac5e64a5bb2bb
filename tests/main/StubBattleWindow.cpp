// Used only while the tree has no battle window target yet: lets the main
// window's tests link. They never run a real battle.
#include <stdexcept>

#include "TForm_Game.h"

struct TForm_Game::Impl {};

TForm_Game::TForm_Game(const TGameSettings&, const QuizSlots&, QWidget* parent) : QWidget(parent) {
    throw std::runtime_error("no battle window in this build");
}

TForm_Game::~TForm_Game() = default;
