#pragma once

// Colours by what they show. The window decides how each looks; the two
// system ones follow the window's palette.
enum class Colour {
    WindowText,      // system: ordinary text
    ButtonFace,      // system: an empty vitality box
    SitOutText,      // "休戦中"
    Vitality,        // a bar at or above the pinch
    PinchVitality,   // a bar below the pinch
    PendingLoss,     // the part of a bar about to be lost
    PendingGain,     // the part of a bar about to be gained
    Damage,          // "N Damage"
    Cure,            // "N Cure"
    Player1Answer,   // an answer line chosen by player 1 .. 4
    Player2Answer,
    Player3Answer,
    Player4Answer,
};

// The answer line colour of a player (0..3).
constexpr Colour AnswerColour(int player) {
    return static_cast<Colour>(static_cast<int>(Colour::Player1Answer) + player);
}
