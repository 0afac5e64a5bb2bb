#pragma once

#include <QString>

// One message from a pad, as parsed. Player and answer are 0-based here
// (Player1 = 0, answer line 1 = 0); on the wire they are 1-based.
struct PadMessage {
  enum class Kind { Invalid, Join, Press };
  Kind kind = Kind::Invalid;
  int player = -1;     // Join: the seat asked for
  QString token;       // Join: the seat's token from an earlier join, or empty
  int answerLine = -1; // Press: the button pressed
};
