#pragma once
#include <QValidator>

// Refuses, as it is typed, a player's name that is not valid (ValidPlayerName:
// at most 8 full-width characters, only what code page 932 holds).
class PlayerNameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
