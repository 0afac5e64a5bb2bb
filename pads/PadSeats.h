#pragma once

#include "PadLimits.h"

#include <QString>
#include <array>
#include <functional>

// Which pad connection holds which player. One connection per player and one
// player per connection. A seat stays with its token when its connection
// drops, so the phone that reconnects with the token gets its player back;
// only the host (free) or the player leaving the battle ends a seat.
class PadSeats {
 public:
  enum class JoinResult { Taken, Absent, Seated };
  static constexpr int kNoConnection = -1;

  // Makes tokens for new seats; the server passes a random source.
  explicit PadSeats(std::function<QString()> newToken);

  // Sets which players are in the battle; the seats of players no longer in
  // it are freed. Returns a bit per player whose seat was freed.
  unsigned setEntered(const std::array<bool, PadLimits::kPlayers> &entered);
  bool isEntered(int player) const;

  // Connection asks for a player's seat, with the token of an earlier seat
  // or an empty one. A free seat is given with a new token; a held seat only
  // to the same token (the earlier holder, if still connected, loses it). A
  // connection that held another seat gives that one up. *freedPlayer and
  // *previousHolder tell whom that took a seat from (-1: nobody).
  JoinResult join(int connection, int player, const QString &token, int *freedPlayer = nullptr,
                  int *previousHolder = nullptr);

  // The host frees a player. Returns the connection that held it, or -1.
  int free(int player);
  // A connection closed: its seat waits for the token.
  void connectionGone(int connection);

  int playerOf(int connection) const;  // -1 when it holds none
  int connectionOf(int player) const;  // -1 when free or waiting
  bool isTaken(int player) const;      // held or waiting for its token
  QString tokenOf(int player) const;

 private:
  struct Seat {
    bool entered = false;
    bool taken = false;
    int connection = kNoConnection;
    QString token;
  };
  static bool valid(int player) { return player >= 0 && player < PadLimits::kPlayers; }
  void release(int player);

  std::function<QString()> newToken_;
  std::array<Seat, PadLimits::kPlayers> seats_{};
};
