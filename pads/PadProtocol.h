#pragma once

#include "PadMessage.h"
#include "PadPlayerState.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The pads' WebSocket messages: small JSON objects, one per text message,
// each with a "type". Players and answers are numbered from 1 on the wire.
//
// From a pad:
//   {"type":"join","player":2}                 take Player2's seat
//   {"type":"join","player":2,"token":"…"}     take it back after a drop
//   {"type":"press","answer":3}                press answer button 3
// To a pad:
//   {"type":"players","players":[{"player":1,"name":"…","colour":"#rrggbb","taken":false},…]}
//   {"type":"seat","player":2,"token":"…"}     the seat is this pad's
//   {"type":"refused","player":2,"reason":"taken"|"absent"}
//   {"type":"freed"}                           the host freed this pad's seat
//   {"type":"question","number":12,"answers":["…","…","…","…","…"]}
//   {"type":"hide"}                            no question on screen
//   {"type":"state","player":2,"vitality":800,"state":"alive"|"out"|"sittingOut"}
class PadProtocol {
 public:
  struct PlayerEntry {
    int player = 0;  // 0-based
    QString name;
    QColor colour;
    bool taken = false;
  };

  // Reads one message from a pad. Anything longer than the message limit,
  // not a JSON object, of an unknown type or with a value out of range is
  // Invalid.
  static PadMessage parse(const QByteArray &utf8);

  static QByteArray join(int player, const QString &token = {});
  static QByteArray press(int answerLine);

  static QByteArray players(const QList<PlayerEntry> &entries);
  static QByteArray seat(int player, const QString &token);
  static QByteArray refusedTaken(int player);
  static QByteArray refusedAbsent(int player);
  static QByteArray freed();
  static QByteArray question(int number, const QStringList &answers);
  static QByteArray hide();
  static QByteArray state(int player, int vitality, PadPlayerState state);

  static QString stateName(PadPlayerState state);
};
