/*
 * Keeps one seat per player in a fixed array, holding whether the player is in the battle, whether
 * the seat is taken, the holding connection and its token. join hands out and moves seats. free
 * and setEntered end seats through release, while connectionGone only detaches the connection, so
 * the seat survives for its token.
 */
#include "PadSeats.h"

#include <utility>

PadSeats::PadSeats(std::function<QString()> newToken) : newToken_(std::move(newToken)) {}

unsigned PadSeats::setEntered(const std::array<bool, PadLimits::kPlayers> &entered) {
  unsigned freed = 0;
  for (int p = 0; p < PadLimits::kPlayers; ++p) {
    seats_[p].entered = entered[p];
    // A player leaving the battle loses the seat even if it is only waiting for its token. If
    // players 0 and 2 are freed, the result is 5.
    if (!entered[p] && seats_[p].taken) {
      release(p);
      freed |= 1u << p;
    }
  }
  return freed;
}

bool PadSeats::isEntered(int player) const { return valid(player) && seats_[player].entered; }

PadSeats::JoinResult PadSeats::join(int connection, int player, const QString &token, int *freedPlayer,
                                    int *previousHolder) {
  if (freedPlayer) *freedPlayer = -1;
  if (previousHolder) *previousHolder = kNoConnection;
  if (!isEntered(player)) return JoinResult::Absent;
  Seat &seat = seats_[player];
  // The current holder asking again gets Seated without a new token or any change.
  if (seat.taken && seat.connection == connection) return JoinResult::Seated;
  // A taken seat, even one whose connection dropped, needs its exact token; an empty token never
  // matches.
  if (seat.taken && (token.isEmpty() || token != seat.token)) return JoinResult::Taken;

  // Any other seat this connection holds is given up first, keeping one seat per connection.
  const int held = playerOf(connection);
  if (held >= 0) {
    release(held);
    if (freedPlayer) *freedPlayer = held;
  }
  // A reclaimed seat keeps its token; only a free seat gets a fresh one.
  if (seat.taken) {
    if (previousHolder) *previousHolder = seat.connection;
  } else {
    seat.taken = true;
    seat.token = newToken_();
  }
  seat.connection = connection;
  return JoinResult::Seated;
}

int PadSeats::free(int player) {
  if (!valid(player) || !seats_[player].taken) return kNoConnection;
  const int holder = seats_[player].connection;
  release(player);
  return holder;
}

void PadSeats::connectionGone(int connection) {
  // taken and token stay, so isTaken stays true while connectionOf reads -1.
  for (Seat &seat : seats_)
    if (seat.taken && seat.connection == connection) seat.connection = kNoConnection;
}

int PadSeats::playerOf(int connection) const {
  // Without this guard, a query for -1 would match a seat waiting for its token, whose connection
  // is -1.
  if (connection == kNoConnection) return -1;
  for (int p = 0; p < PadLimits::kPlayers; ++p)
    if (seats_[p].taken && seats_[p].connection == connection) return p;
  return -1;
}

int PadSeats::connectionOf(int player) const {
  return valid(player) && seats_[player].taken ? seats_[player].connection : kNoConnection;
}

bool PadSeats::isTaken(int player) const { return valid(player) && seats_[player].taken; }

QString PadSeats::tokenOf(int player) const { return valid(player) ? seats_[player].token : QString(); }

void PadSeats::release(int player) {
  Seat &seat = seats_[player];
  seat.taken = false;
  seat.connection = kNoConnection;
  seat.token.clear();
}
