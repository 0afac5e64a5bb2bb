/*
 * Decodes a RIFF wave byte array into interleaved floats. parse walks the chunks after the 12-byte
 * header, takes coding, channels, rate and frame size from the format chunk, and stops at the
 * first data chunk, which must come after it. It then checks the result against decodable and the
 * limits below. sampleAt turns each channel's bytes of each whole frame into a value in -1..1,
 * using the A-law and mu-law helpers where the coding asks for them. frameCount and mono only read
 * the stored samples and channel count.
 */
#include "WaveFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagALaw = 6;
constexpr quint16 kTagMuLaw = 7;
constexpr quint16 kTagExtensible = 0xFFFE;
// Limits a parsed file must meet: a rate outside kMinRate..kMaxRate, or more than eight channels,
// gives nothing.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

// ITU-T G.711 expansions, scaled to -1..1.
float aLaw(quint8 byte) {
    // The XOR restores the inverted even bits, and a set top bit marks a positive sample. For
    // example, 0xD5 gives a = 0x80, exponent 0 and magnitude 8, so the result is 8/32768.
    const int a = byte ^ 0x55;
    const int exponent = (a >> 4) & 7;
    int magnitude = ((a & 0x0F) << 4) + 8;
    if (exponent > 0) magnitude = (magnitude + 0x100) << (exponent - 1);
    return static_cast<float>((a & 0x80) ? magnitude : -magnitude) / 32768.0f;
}

float muLaw(quint8 byte) {
    // All bits are stored inverted, and the 0x84 bias is added and then taken off. So 0xFF decodes
    // to 0, and 0x80 (u = 0x7F, exponent 7) decodes to (252 << 7) - 132 = 32124, positive because
    // the top bit of u is clear.
    const int u = ~byte & 0xFF;
    const int exponent = (u >> 4) & 7;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << exponent) - 0x84;
    return static_cast<float>((u & 0x80) ? -magnitude : magnitude) / 32768.0f;
}

struct Coding {
    quint16 tag = 0;
    int bits = 0;
};

// Whether the coding is one of those decoded here.
bool decodable(const Coding& c) {
    switch (c.tag) {
    // Only whole-byte sizes pass, which parse relies on when it takes bits / 8 as the bytes per
    // sample.
    case kTagPcm: return c.bits == 8 || c.bits == 16 || c.bits == 24 || c.bits == 32;
    case kTagFloat: return c.bits == 32 || c.bits == 64;
    case kTagALaw:
    case kTagMuLaw: return c.bits == 8;
    default: return false;
    }
}

// One sample of a decodable coding at p, in -1..1.
float sampleAt(const Coding& c, const char* p) {
    switch (c.tag) {
    case kTagPcm:
        switch (c.bits) {
        case 8: return (static_cast<quint8>(*p) - 128) / 128.0f;
        case 16: return qFromLittleEndian<qint16>(p) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit value, so the sign comes from the last
            // byte. For example, 00 00 40 gives 2^30, which divides to 0.5.
            const qint32 v = static_cast<qint32>(static_cast<quint32>(static_cast<quint8>(p[0])) << 8 |
                                                 static_cast<quint32>(static_cast<quint8>(p[1])) << 16 |
                                                 static_cast<quint32>(static_cast<quint8>(p[2])) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
        default: return static_cast<float>(qFromLittleEndian<qint32>(p) / 2147483648.0);
        }
    case kTagFloat:
        if (c.bits == 32) {
            float f;
            const quint32 raw = u32(p);
            std::memcpy(&f, &raw, sizeof f);
            // Non-finite values become 0 and the rest are clipped, so 2.0 gives 1.0.
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        } else {
            double d;
            const quint64 raw = qFromLittleEndian<quint64>(p);
            std::memcpy(&d, &raw, sizeof d);
            return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
        }
    case kTagALaw: return aLaw(static_cast<quint8>(*p));
    default: return muLaw(static_cast<quint8>(*p));
    }
}

}  // namespace

std::optional<WaveFile> WaveFile::parse(const QByteArray& bytes) {
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return std::nullopt;

    Coding coding;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    const char* body = nullptr;
    qsizetype bodySize = 0;

    qsizetype at = 12;
    // The walk ends at the first data chunk, so chunks after it are never read.
    while (at + 8 <= size && !body) {
        const char* id = data + at;
        const qsizetype length = u32(data + at + 4);
        const qsizetype start = at + 8;
        // A chunk claiming more than the file holds is cut to the bytes that remain.
        const qsizetype available = std::min(length, size - start);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (available < 16) return std::nullopt;
            const char* f = data + start;
            coding.tag = u16(f);
            channels = u16(f + 2);
            // The rate is capped before the int conversion so a huge value cannot wrap into range;
            // kMaxRate + 1 still fails the check below.
            rate = static_cast<int>(std::min<quint32>(u32(f + 4), kMaxRate + 1));
            blockAlign = u16(f + 12);
            coding.bits = u16(f + 14);
            if (coding.tag == kTagExtensible) {
                // The coding is the first two bytes of the sub-format GUID.
                if (available < 40) return std::nullopt;
                coding.tag = u16(f + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            body = data + start;
            bodySize = available;
        }
        // Odd-length chunks are followed by one pad byte. A length running past the end pushes at
        // beyond size and ends the loop.
        at = start + length + (length & 1);
    }
    if (!haveFormat || !body || !decodable(coding) || channels < 1 || channels > kMaxChannels ||
        rate < kMinRate || rate > kMaxRate)
        return std::nullopt;
    const int bytesPerSample = coding.bits / 8;
    // Each channel's sample must fit inside one frame. Since bits are at least 8 and channels at
    // least 1 by now, this also rules out a zero blockAlign before the division below.
    if (blockAlign < bytesPerSample * channels) return std::nullopt;

    WaveFile wave;
    wave.sampleRate_ = rate;
    wave.channelCount_ = channels;
    // Only whole frames are kept: 10 bytes at blockAlign 4 give 2 frames, and the last 2 bytes are
    // dropped.
    const qsizetype frames = bodySize / blockAlign;
    wave.samples_.resize(static_cast<size_t>(frames * channels));
    float* out = wave.samples_.data();
    for (qsizetype i = 0; i < frames; ++i) {
        const char* frame = body + i * blockAlign;
        for (int c = 0; c < channels; ++c) *out++ = sampleAt(coding, frame + c * bytesPerSample);
    }
    return wave;
}

qsizetype WaveFile::frameCount() const {
    // A default WaveFile has no channels and gets 0 here instead of a division by zero.
    return channelCount_ > 0 ? static_cast<qsizetype>(samples_.size()) / channelCount_ : 0;
}

std::vector<float> WaveFile::mono() const {
    const qsizetype frames = frameCount();
    std::vector<float> out(static_cast<size_t>(frames));
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channelCount_; ++c) sum += samples_[static_cast<size_t>(i * channelCount_ + c)];
        out[static_cast<size_t>(i)] = sum / static_cast<float>(channelCount_);
    }
    return out;
}
