#pragma once

#include <QtGlobal>

// Every limit of the answer pads, in one place. The server keeps the battle's
// GUI thread free: each bound below caps the work one phone can cause.
namespace PadLimits {

// Players that can hold a pad: Player1 to Player4.
inline constexpr int kPlayers = 4;
// Answer buttons on a pad: answer lines 1 to 5.
inline constexpr int kAnswers = 5;

// Open pad sockets at one time; the next one is closed at once.
inline constexpr int kMaxPads = 16;
// Open TCP connections at one time (pad sockets plus page loads); a flood
// beyond this is cut before any byte is read.
inline constexpr int kMaxTcpConnections = 64;
// A connection that has not become a pad socket this long after it came is
// cut (a page loads in far less; its keep-alive connections are not needed).
inline constexpr int kHttpDeadlineMs = 20000;

// A text message longer than this (in UTF-8 bytes) is dropped as bad.
inline constexpr int kMaxMessageBytes = 256;
// Frames and messages above this are not even buffered: the socket closes.
inline constexpr quint64 kHardMessageBytes = 4096;
// Bad messages (too long, not JSON, not in the protocol, binary) a pad may
// send before its socket is closed.
inline constexpr int kMaxBadMessages = 3;

// Press throttling per socket: a bucket of this many presses, refilled by
// one press every kPressRefillMs. A person pressing as fast as they can
// stays under it; a loop sending presses does not.
inline constexpr int kPressBurst = 3;
inline constexpr qint64 kPressRefillMs = 200;

// The room code: this many characters from kRoomAlphabet (no 0/O, 1/I/L).
inline constexpr int kRoomCodeLength = 6;
inline constexpr char kRoomAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// A seat token (hex digits) handed to the phone that takes a seat.
inline constexpr int kTokenLength = 16;

// Close codes a pad page understands (private range 4000-4999).
inline constexpr quint16 kCloseWrongRoom = 4001;
inline constexpr quint16 kCloseFull = 4002;
inline constexpr quint16 kCloseBadMessages = 4003;
inline constexpr quint16 kCloseStopped = 4004;

// The port used by `drubo --pads` when none is given.
inline constexpr quint16 kDefaultPort = 8765;

}  // namespace PadLimits
