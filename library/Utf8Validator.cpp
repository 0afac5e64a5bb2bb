/*
 * Checks UTF-8 piece by piece, carrying a cut character's bytes in pending_ between Feed calls and
 * stopping for good at the first malformed byte.
 */
#include "Utf8Validator.h"

#include <cstdint>
#include <cstring>

#include "QuizTextEncoding.h"

void Utf8Validator::Feed(const char* bytes, std::size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const e = p + n;
    char32_t cp;
    // A character begun in an earlier piece.
    while (pendingLength_ > 0 && p < e && !malformed_) {
        pending_[pendingLength_++] = *p++;
        const int len = DecodeUtf8Character(pending_, pendingLength_, &cp);
        if (len == 0) malformed_ = true;
        if (len > 0) pendingLength_ = 0;
    }
    while (p < e && !malformed_) {
        // Skips eight ASCII bytes at a time; any byte with its top bit set ends the skip.
        while (e - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p == e) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        multiByte_ = true;
        const int len = DecodeUtf8Character(p, static_cast<std::size_t>(e - p), &cp);
        if (len == 0) {
            malformed_ = true;
        } else if (len == kUtf8Cut) {
            // A character cut by the piece's end is kept in pending_ and completed by the next
            // Feed.
            pendingLength_ = static_cast<std::size_t>(e - p);
            std::memcpy(pending_, p, pendingLength_);
            p = e;
        } else {
            p += len;
        }
    }
}
