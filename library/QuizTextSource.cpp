#include "QuizTextSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "QuizLineReader.h"
#include "Utf8Validator.h"

namespace {

// Room for the bytes of a character cut by a block's end; also the least
// room a caller's buffer needs to be converted into directly.
constexpr std::size_t kCarryBytes = 4;

}  // namespace

QuizTextSource::QuizTextSource(int fd, std::size_t blockBytes)
    : fd_(fd),
      blockBytes_(std::max<std::size_t>(blockBytes, 1)),
      raw_(new char[blockBytes_ + kCarryBytes]) {}

QuizTextSource::QuizTextSource(std::string_view bytes, std::size_t blockBytes)
    : all_(bytes),
      memory_(bytes),
      blockBytes_(std::max<std::size_t>(blockBytes, 1)),
      raw_(new char[blockBytes_ + kCarryBytes]) {}

QuizTextSource::~QuizTextSource() = default;

long QuizTextSource::RawRead(char* buf, std::size_t size) {
    if (fd_ < 0) {
        const std::size_t n = std::min(size, memory_.size());
        if (n) std::memcpy(buf, memory_.data(), n);
        memory_.remove_prefix(n);
        return static_cast<long>(n);
    }
    ssize_t r;
    do {
        r = ::read(fd_, buf, size);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        errno_ = errno;
        return -1;
    }
    return static_cast<long>(r);
}

long QuizTextSource::RawPread(char* buf, std::size_t size, int64_t offset) {
    if (fd_ < 0) {
        if (offset >= static_cast<int64_t>(all_.size())) return 0;
        const std::size_t n = std::min(size, all_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buf, all_.data() + offset, n);
        return static_cast<long>(n);
    }
    ssize_t r;
    do {
        r = ::pread(fd_, buf, size, offset);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : static_cast<long>(r);
}

// Reads the next block of the file behind the bytes not converted yet (at
// most those of a character cut by the last block's end). False when
// nothing was added: the end of the file (textEnded_, or a refusal of a cut
// character) or a failed read.
bool QuizTextSource::ReadRaw() {
    const std::size_t carry = rawEnd_ - rawPos_;
    std::memmove(raw_.get(), raw_.get() + rawPos_, carry);
    rawOffset_ += static_cast<int64_t>(rawPos_);
    rawPos_ = 0;
    rawEnd_ = carry;
    const long got = RawRead(raw_.get() + carry, blockBytes_);
    if (got < 0) return false;
    rawEnd_ += static_cast<std::size_t>(got);
    if (!started_) {
        // The byte-order mark: read on until its three bytes or the end.
        while (rawEnd_ < kUtf8Bom.size() && got > 0) {
            const long more = RawRead(raw_.get() + rawEnd_, kUtf8Bom.size() - rawEnd_);
            if (more < 0) return false;
            if (more == 0) break;
            rawEnd_ += static_cast<std::size_t>(more);
        }
        started_ = true;
        if (std::string_view(raw_.get(), std::min(rawEnd_, kUtf8Bom.size())) == kUtf8Bom) {
            bom_ = true;
            rawPos_ = kUtf8Bom.size();
        }
    }
    if (got > 0) return true;
    if (carry > 0)
        Refuse(false);   // a character cut off by the end of the file
    else
        textEnded_ = true;
    return false;
}

// Converts what has been read into target (room for size >= kCarryBytes
// bytes); 0 when more must be read first.
std::size_t QuizTextSource::Convert(char* target, std::size_t size) {
    const std::size_t available = rawEnd_ - rawPos_;
    const std::size_t window = std::min(available, size);
    const Utf8ToCp932Block r = ConvertUtf8ToCp932Block(raw_.get() + rawPos_, window, target, true);
    rawPos_ += r.Read;
    convertedNonAscii_ = convertedNonAscii_ || r.NonAscii;
    switch (r.Why) {
    case Utf8ToCp932Block::Stop::End:
    case Utf8ToCp932Block::Stop::Incomplete:   // the rest comes with the next block
        break;
    case Utf8ToCp932Block::Stop::EndOfText:
        textEnded_ = true;
        break;
    case Utf8ToCp932Block::Stop::Malformed:
        Refuse(false);
        break;
    case Utf8ToCp932Block::Stop::Unconvertible:
        Refuse(true);
        break;
    }
    return r.Written;
}

void QuizTextSource::Refuse(bool unconvertible) {
    stopped_ = true;
    if (!unconvertible && !bom_) {
        notUtf8_ = true;   // then the file is code page 932: nothing to tell
        return;
    }
    refused_ = true;
    refusal_.Offset = static_cast<std::size_t>(rawOffset_) + rawPos_;
    DescribeUtf8Refusal(std::string_view(raw_.get() + rawPos_, rawEnd_ - rawPos_), unconvertible, refusal_);
}

long QuizTextSource::Read(char* buf, std::size_t size, int* error) {
    if (passThrough_) {
        const long r = errno_ != 0 ? -1 : RawRead(buf, size);
        if (r < 0) *error = errno_;
        return r;
    }
    for (;;) {
        if (outPos_ < outEnd_) {
            const std::size_t n = std::min(size, outEnd_ - outPos_);
            std::memcpy(buf, out_.get() + outPos_, n);
            outPos_ += n;
            return static_cast<long>(n);
        }
        if (errno_ != 0) {
            *error = errno_;
            return -1;
        }
        if (stopped_) {
            *error = EILSEQ;
            return -1;
        }
        if (textEnded_) return 0;
        if (rawPos_ == rawEnd_ || needMore_) {
            needMore_ = false;
            ReadRaw();
            continue;
        }
        // Straight into buf when it holds any character's bytes; a smaller
        // one is served from out_.
        std::size_t written;
        if (size >= kCarryBytes) {
            written = Convert(buf, size);
            if (written > 0) return static_cast<long>(written);
        } else {
            if (!out_) out_.reset(new char[blockBytes_ + kCarryBytes]);
            written = Convert(out_.get(), blockBytes_ + kCarryBytes);
            outPos_ = 0;
            outEnd_ = written;
        }
        // Nothing converted and no stop: a character waits for its last bytes.
        if (written == 0 && !stopped_ && !textEnded_) needMore_ = true;
    }
}

QuizTextSource::Outcome QuizTextSource::Finish() {
    if (errno_ != 0) return Outcome::ReadFailed;
    if (!started_) {
        // Nothing was read: the file's kind is still needed.
        ReadRaw();
        if (errno_ != 0) return Outcome::ReadFailed;
    }
    bool utf8 = bom_;
    if (!bom_ && !notUtf8_) {
        // The rest of the file, from the first byte not converted.
        Utf8Validator rest;
        rest.Feed(raw_.get() + rawPos_, rawEnd_ - rawPos_);
        while (rest.Valid()) {
            const long got = RawRead(raw_.get(), blockBytes_);
            if (got < 0) return Outcome::ReadFailed;
            if (got == 0) break;
            rest.Feed(raw_.get(), static_cast<std::size_t>(got));
        }
        utf8 = rest.Finish() && (convertedNonAscii_ || rest.SawMultiByte());
    }
    if (!utf8) return Outcome::Cp932;
    if (!refused_) return Outcome::Utf8;
    refusalLine_ = CountLineFeedsBefore(static_cast<int64_t>(refusal_.Offset)) + 1;
    if (errno_ != 0) return Outcome::ReadFailed;
    return Outcome::Refused;
}

int64_t QuizTextSource::CountLineFeedsBefore(int64_t offset) {
    int64_t lines = 0;
    for (int64_t at = 0; at < offset;) {
        const long got = RawPread(raw_.get(), static_cast<std::size_t>(std::min<int64_t>(offset - at, static_cast<int64_t>(blockBytes_))), at);
        if (got <= 0) {
            if (got < 0) errno_ = errno;
            break;
        }
        lines += std::count(raw_.get(), raw_.get() + got, '\n');
        at += got;
    }
    return lines;
}

bool QuizTextSource::ReadingStands() const { return !convertedNonAscii_ && !stopped_; }

void QuizTextSource::Restart() {
    passThrough_ = true;
    errno_ = 0;
    if (fd_ < 0)
        memory_ = all_;
    else if (::lseek(fd_, 0, SEEK_SET) != 0)
        errno_ = errno;   // every read from here on fails with it
}

namespace {

QuizTextReading ReadWith(QuizTextSource& source, std::size_t blockBytes,
                         const std::function<void(QuizLineReader&)>& read) {
    {
        QuizLineReader reader(source, blockBytes);
        read(reader);
    }
    QuizTextReading result;
    switch (source.Finish()) {
    case QuizTextSource::Outcome::Utf8:
        result.Encoding = QuizTextEncoding::Utf8;
        break;
    case QuizTextSource::Outcome::Refused:
        result.Encoding = QuizTextEncoding::Utf8;
        result.Refused = true;
        result.Line = source.RefusalLine();
        result.Refusal = source.Refusal();
        break;
    case QuizTextSource::Outcome::ReadFailed:
        result.ReadErrno = source.Errno();
        break;
    case QuizTextSource::Outcome::Cp932:
        if (!source.ReadingStands()) {
            source.Restart();
            QuizLineReader reader(source, blockBytes);
            read(reader);
        }
        break;
    }
    return result;
}

}  // namespace

QuizTextReading ReadQuizText(int fd, const std::function<void(QuizLineReader&)>& read) {
    QuizTextSource source(fd);
    return ReadWith(source, LibraryLimits::kReadBlockBytes, read);
}

QuizTextReading ReadQuizText(std::string_view bytes, std::size_t blockBytes,
                             const std::function<void(QuizLineReader&)>& read) {
    QuizTextSource source(bytes, blockBytes);
    return ReadWith(source, blockBytes, read);
}
