/*
 * Builds and parses the pads' JSON messages. parse turns one text message into a PadMessage, and
 * anything outside the protocol comes back Invalid. The builders each make one compact object,
 * shifting 0-based player and answer numbers to the 1-based wire numbering. join and press build
 * pad-side messages; the others build server-side ones.
 */
#include "PadProtocol.h"

#include "PadLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

// Compact output has no line breaks or indentation, keeping each message short.
QByteArray compact(const QJsonObject &object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A whole number in first..last, or -1: 2.5, "2", true and null are not.
int wholeIn(const QJsonValue &value, int first, int last) {
  if (!value.isDouble()) return -1;
  const double d = value.toDouble();
  // floor rejects fractions, and the range check comes before the cast, so huge or negative
  // numbers never reach int. For last = 4, 4.0 gives 4 and 5 gives -1.
  if (d != std::floor(d) || d < first || d > last) return -1;
  return static_cast<int>(d);
}

// Only lowercase hex of exactly the token length passes; an uppercase or shorter string is
// refused.
bool isToken(const QString &token) {
  if (token.size() != PadLimits::kTokenLength) return false;
  for (QChar c : token) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

PadMessage PadProtocol::parse(const QByteArray &utf8) {
  PadMessage message;
  // The size is checked on the raw bytes before any JSON parsing, so an oversized message costs no
  // parse.
  if (utf8.size() > PadLimits::kMaxMessageBytes) return message;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return message;
  const QJsonObject object = document.object();
  // A missing or non-string type reads as an empty string and matches neither branch, leaving the
  // message Invalid, as does any unknown type.
  const QString type = object.value(u"type").toString();
  if (type == u"join") {
    const int player = wholeIn(object.value(u"player"), 1, PadLimits::kPlayers);
    if (player < 0) return message;
    const QJsonValue token = object.value(u"token");
    // The token may be absent, an empty string or a well-formed token. Any other value, such as a
    // number or a malformed string, makes the whole join Invalid.
    if (!token.isUndefined() && !(token.isString() && (token.toString().isEmpty() || isToken(token.toString()))))
      return message;
    message.kind = PadMessage::Kind::Join;
    // Wire player 2 becomes seat 1.
    message.player = player - 1;
    // An absent token reads as an empty string here, the same as an explicit empty one.
    message.token = token.toString();
  } else if (type == u"press") {
    const int answer = wholeIn(object.value(u"answer"), 1, PadLimits::kAnswers);
    if (answer < 0) return message;
    message.kind = PadMessage::Kind::Press;
    message.answerLine = answer - 1;
  }
  return message;
}

QByteArray PadProtocol::join(int player, const QString &token) {
  // The inverse of parse: join(1) puts player 2 on the wire, and an empty token is left out
  // entirely.
  QJsonObject object{{"type", "join"}, {"player", player + 1}};
  if (!token.isEmpty()) object.insert("token", token);
  return compact(object);
}

QByteArray PadProtocol::press(int answerLine) {
  return compact({{"type", "press"}, {"answer", answerLine + 1}});
}

QByteArray PadProtocol::players(const QList<PlayerEntry> &entries) {
  QJsonArray list;
  for (const PlayerEntry &e : entries) {
    // The colour goes out as "#rrggbb", without alpha.
    list.append(QJsonObject{{"player", e.player + 1},
                            {"name", e.name},
                            {"colour", e.colour.name(QColor::HexRgb)},
                            {"taken", e.taken}});
  }
  return compact({{"type", "players"}, {"players", list}});
}

QByteArray PadProtocol::seat(int player, const QString &token) {
  return compact({{"type", "seat"}, {"player", player + 1}, {"token", token}});
}

QByteArray PadProtocol::refusedTaken(int player) {
  return compact({{"type", "refused"}, {"player", player + 1}, {"reason", "taken"}});
}

QByteArray PadProtocol::refusedAbsent(int player) {
  return compact({{"type", "refused"}, {"player", player + 1}, {"reason", "absent"}});
}

QByteArray PadProtocol::freed() { return compact({{"type", "freed"}}); }

QByteArray PadProtocol::question(int number, const QStringList &answers) {
  // The answers array is sent as given; its length is whatever the caller passes.
  return compact({{"type", "question"}, {"number", number}, {"answers", QJsonArray::fromStringList(answers)}});
}

QByteArray PadProtocol::hide() { return compact({{"type", "hide"}}); }

QByteArray PadProtocol::state(int player, int vitality, PadPlayerState state) {
  return compact({{"type", "state"}, {"player", player + 1}, {"vitality", vitality}, {"state", stateName(state)}});
}

QString PadProtocol::stateName(PadPlayerState state) {
  switch (state) {
    case PadPlayerState::Alive: return QStringLiteral("alive");
    case PadPlayerState::Out: return QStringLiteral("out");
    case PadPlayerState::SittingOut: return QStringLiteral("sittingOut");
  }
  // Reached only for a value outside the three named states, which then reads as alive.
  return QStringLiteral("alive");
}
