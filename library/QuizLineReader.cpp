#include "QuizLineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <emmintrin.h>
#include <unistd.h>

#include "QuizByteSource.h"

namespace {

constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kEndOfText = 0x1A;

// First byte in [p, end) that is LF, CR or 0x1A, or end. Looks at eight bytes
// at a time for any byte below 0x1B (the usual text has none), then checks
// the candidates one by one.
inline const char* FindSpecial(const char* p, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    constexpr uint64_t kBelow = kOnes * (kEndOfText + 1);
    while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        uint64_t hit = (w - kBelow) & ~w & kHigh;
        if (hit == 0) {
            p += 8;
            continue;
        }
        // The lowest flagged byte is a true byte below 0x1B (borrows only
        // flag bytes above a true one); on little-endian it comes first.
        const char* q = p + (__builtin_ctzll(hit) >> 3);
        for (; q < p + 8; ++q) {
            unsigned char c = static_cast<unsigned char>(*q);
            if (c == kLf || c == kCr || c == kEndOfText) return q;
        }
        p += 8;
    }
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == kLf || c == kCr || c == kEndOfText) return p;
    }
    return end;
}

// Bit i set when p[i] is a line feed, for 64 bytes from p.
inline uint64_t LineFeedMask64(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * i);
    }
    return m;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "FindSpecial assumes little-endian words");

}  // namespace

QuizLineReader::QuizLineReader(int fd, std::size_t blockBytes)
    : fd_(fd), blockBytes_(std::max<std::size_t>(blockBytes, 1)), block_(new char[blockBytes_]) {}

QuizLineReader::QuizLineReader(std::string_view bytes, std::size_t blockBytes)
    : memory_(bytes), blockBytes_(std::max<std::size_t>(blockBytes, 1)), block_(new char[blockBytes_]) {}

QuizLineReader::QuizLineReader(QuizByteSource& source, std::size_t blockBytes)
    : source_(&source), blockBytes_(std::max<std::size_t>(blockBytes, 1)), block_(new char[blockBytes_]) {}

bool QuizLineReader::Fill() {
    std::size_t got = 0;
    if (source_) {
        int error = 0;
        const long r = source_->Read(block_.get(), blockBytes_, &error);
        if (r < 0) {
            readError_ = error ? error : EIO;
            return false;
        }
        got = static_cast<std::size_t>(r);
    } else if (fd_ >= 0) {
        ssize_t r;
        do {
            r = ::read(fd_, block_.get(), blockBytes_);
        } while (r < 0 && errno == EINTR);
        if (r < 0) {
            readError_ = errno;
            return false;
        }
        got = static_cast<std::size_t>(r);
    } else {
        got = std::min(blockBytes_, memory_.size());
        if (got) std::memcpy(block_.get(), memory_.data(), got);
        memory_.remove_prefix(got);
    }
    pos_ = block_.get();
    end_ = pos_ + got;
    return got > 0;
}

bool QuizLineReader::Next() {
    if (ended_) return false;
    std::size_t len = 0;        // bytes of the line gathered in line_
    bool direct = false;        // text_ points into the block, not line_
    const char* directStart = nullptr;
    int64_t startFileLine = nextFileLine_;

    auto finish = [&]() {
        text_ = direct ? std::string_view(directStart, len) : std::string_view(line_, len);
        ++lineNumber_;
        fileLine_ = startFileLine;
        if (len == 0 || text_[0] == '/') {
            kind_ = Kind::Comment;
        } else if (!titleSeen_) {
            titleSeen_ = true;
            kind_ = Kind::Title;
        } else {
            kind_ = Kind::Record;
        }
        return true;
    };

    for (;;) {
        if (pos_ == end_ && !Fill()) {
            ended_ = true;
            if (len > 0) return finish();
            return false;
        }
        const std::size_t room = LibraryLimits::kMaxLineBytes - len;
        const char* limit = (static_cast<std::size_t>(end_ - pos_) > room) ? pos_ + room : end_;
        const char* stop = FindSpecial(pos_, limit);
        const std::size_t n = static_cast<std::size_t>(stop - pos_);
        if (n) {
            if (len == 0 && stop < end_ && static_cast<unsigned char>(*stop) == kLf) {
                // The whole line stands in the block: no copy.
                direct = true;
                directStart = pos_;
            } else if (len == 0 && n == LibraryLimits::kMaxLineBytes) {
                direct = true;
                directStart = pos_;
            } else {
                std::memcpy(line_ + len, pos_, n);
            }
            len += n;
            pos_ = stop;
        }
        if (len == LibraryLimits::kMaxLineBytes) return finish();
        if (pos_ == end_) continue;
        const unsigned char c = static_cast<unsigned char>(*pos_);
        if (c == kLf) {
            ++pos_;
            ++nextFileLine_;
            return finish();
        }
        if (c == kCr) {
            ++pos_;
            continue;
        }
        // 0x1A: the text ends here.
        ended_ = true;
        pos_ = end_;
        if (len > 0) return finish();
        return false;
    }
}

void QuizLineReader::CountRemainingRecords(RecordTally& tally) {
    if (ended_) return;
    // The line being gathered across segments and blocks: kept bytes so far
    // and its first kept byte.
    std::size_t len = 0;
    unsigned char first = 0;
    int64_t fileLine = nextFileLine_;
    int64_t lines = lineNumber_;
    int phase = static_cast<int>(tally.Records % 6);

    auto emit = [&](bool comment) {
        ++lines;
        if (comment) return;
        if (phase == 0) tally.GroupStartLine = fileLine;
        ++tally.Records;
        if (++phase == 6) phase = 0;
    };
    // Exact rules, byte by byte: for lines that are long, start with a CR,
    // or straddle blocks.
    auto feed = [&](const char* p, const char* e) {
        for (; p < e; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == kCr) continue;
            if (len == 0) first = c;
            if (++len == LibraryLimits::kMaxLineBytes) {
                emit(first == '/');
                len = 0;
            }
        }
    };

    bool endOfText = false;
    while (!endOfText) {
        if (pos_ == end_ && !Fill()) break;
        const char* s = pos_;
        const char* e = end_;
        if (const void* eot = std::memchr(s, kEndOfText, static_cast<std::size_t>(e - s))) {
            e = static_cast<const char*>(eot);
            endOfText = true;
        }
        for (const char* p = s; p < e; p += 64) {
            uint64_t m;
            if (e - p >= 64) {
                m = LineFeedMask64(p);
            } else {
                m = 0;
                for (int i = 0; i < e - p; ++i)
                    if (p[i] == '\n') m |= uint64_t{1} << i;
            }
            while (m) {
                const char* lf = p + __builtin_ctzll(m);
                m &= m - 1;
                if (len == 0 && lf - s < static_cast<std::ptrdiff_t>(LibraryLimits::kMaxLineBytes) &&
                    (lf == s || static_cast<unsigned char>(*s) != kCr)) {
                    // Whole line in view and shorter than the limit even with
                    // its CRs: it is one line (a line of exactly 255 bytes is
                    // followed by an empty one, so it takes the exact path),
                    // its first byte as it stands.
                    emit(lf == s || *s == '/');
                } else {
                    feed(s, lf);
                    emit(len == 0 || first == '/');
                    len = 0;
                }
                ++fileLine;
                s = lf + 1;
            }
        }
        feed(s, e);
        pos_ = end_;
    }
    if (len > 0 && readError_ == 0) emit(first == '/');
    ended_ = true;
    lineNumber_ = lines;
    nextFileLine_ = fileLine;
}
