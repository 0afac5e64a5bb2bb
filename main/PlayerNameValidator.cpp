/*
 * Accepts a player's name only if ValidPlayerName accepts its UTF-8 bytes; otherwise refuses the
 * edit outright, with no intermediate state.
 */
#include "PlayerNameValidator.h"

#include "PlayerName.h"

QValidator::State PlayerNameValidator::validate(QString& input, int&) const {
    const QByteArray utf8 = input.toUtf8();
    return ValidPlayerName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))) ? Acceptable
                                                                                                       : Invalid;
}
