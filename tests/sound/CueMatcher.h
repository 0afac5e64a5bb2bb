#pragma once
#include <map>
#include <string>
#include <vector>

// Finds sound cues in a recording by their own waveform: the normalised
// cross-correlation of a cue's first samples with the recording is close to 1
// only where that cue starts, however loud it is and whatever sounds around.
class CueMatcher {
public:
    static constexpr int kRate = 44100;
    static constexpr int kTemplateMs = 30;       // the part of a cue's start that is matched
    static constexpr int kShortestTemplateMs = 8;
    static constexpr double kThreshold = 0.97;   // a cue played as it is scores above 0.99

    // The game's five cues as compiled in, one channel at kRate each.
    static std::map<std::string, std::vector<float>> gameCues();

    // recording: one channel at kRate. cues: each cue's samples, one channel at kRate.
    CueMatcher(std::vector<float> recording, std::map<std::string, std::vector<float>> cues);

    struct Found {
        long onset = -1;      // the cue's first sample in the recording; -1 when not found
        double score = 0;     // the correlation there
    };
    // The earliest place in [from, to) where the first `length` samples of
    // the cue correlate with the recording at kThreshold or more, moved to the
    // best correlation just after it.
    Found find(const std::string& cue, long from, long to, long length) const;

    struct Request {
        std::string cue;
        double position;      // where the recording was when the cue was asked for
    };
    // Each cue asked for, found in order: after the one found before it, and
    // starting from a little before its request (the recording's clock is not
    // exact) to at most maxDelayMs after it (keep that below
    // the five ticks between the two buzzers of a time-over, so that a lost
    // cue is never taken for the next one of its name). A cue cut off by the next
    // request within kTemplateMs is matched on the part that could sound.
    std::vector<Found> findInOrder(const std::vector<Request>& requests, int maxDelayMs) const;

private:
    std::vector<float> recording_;
    std::vector<double> energy_;   // running sum of squares: energy_[i] of samples before i
    std::map<std::string, std::vector<float>> cues_;
};
