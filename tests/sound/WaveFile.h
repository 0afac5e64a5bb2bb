#pragma once
#include <QByteArray>
#include <optional>
#include <vector>

// The sound of a RIFF wave file, decoded into memory independently of the
// player's own decoding, so that recordings can be checked against the cue
// files: integer PCM of 8, 16, 24 or 32 bits, IEEE float of 32 or 64 bits,
// A-law and mu-law, plain or in the extensible header. Compressed codings
// (ADPCM and the like) are not decoded.
class WaveFile {
public:
    // Nothing when the bytes are not a wave file of a coding named above. A
    // data chunk cut short by the file's end gives the whole frames it holds.
    static std::optional<WaveFile> parse(const QByteArray& bytes);

    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channelCount_; }
    qsizetype frameCount() const;
    // Interleaved samples in -1..1.
    const std::vector<float>& samples() const { return samples_; }

    // One channel at the file's rate: the channels averaged.
    std::vector<float> mono() const;

private:
    int sampleRate_ = 0;
    int channelCount_ = 0;
    std::vector<float> samples_;
};
