/*
 * Finds where known sound cues start in a mono recording by normalised cross-correlation. The
 * constructor keeps running sums of squared samples, so the energy of any window costs one
 * subtraction. find correlates a cue's opening against a window of the recording in one FFT pass.
 * It returns the first lag that reaches kThreshold, then moves to the best score within kRefineMs
 * after it. findInOrder walks the requests in order, searching each between the previous onset and
 * the request plus a maximum delay.
 */
#include "CueMatcher.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <complex>

#include "WaveFile.h"

namespace {

using Complex = std::complex<double>;
// Once a lag passes the threshold, later lags within this many milliseconds may replace it if they
// score higher.
constexpr int kRefineMs = 10;
// Where a request falls in the recording is known only as well as the
// recorder's deliveries tell the recording's clock: when all of them come
// late, the cues seem to start before they were asked for.
constexpr int kEarlyMs = 50;
// Used as a per-sample energy floor for both the template and each recording window.
constexpr double kSilence = 1e-9;    // energy per sample below which nothing sounds

// An iterative radix-2 FFT done in place, so a.size() must be a power of two. The first loop
// reorders entries by bit-reversed index, the butterflies follow, and the inverse divides by n.
void fft(std::vector<Complex>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * M_PI / double(len) * (inverse ? 1 : -1);
        const Complex unit(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= unit;
            }
        }
    }
    if (inverse)
        for (Complex& x : a) x /= double(n);
}

}  // namespace

// Cues that cannot be opened or parsed are left out, so find later gives an empty result for them.
std::map<std::string, std::vector<float>> CueMatcher::gameCues() {
    std::map<std::string, std::vector<float>> cues;
    for (const char* name : {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"}) {
        QFile file(QStringLiteral(":/sounds/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (const auto wave = WaveFile::parse(file.readAll())) cues[name] = wave->mono();
    }
    return cues;
}

CueMatcher::CueMatcher(std::vector<float> recording, std::map<std::string, std::vector<float>> cues)
    : recording_(std::move(recording)), energy_(recording_.size() + 1, 0.0), cues_(std::move(cues)) {
    for (size_t i = 0; i < recording_.size(); ++i)
        energy_[i + 1] = energy_[i] + double(recording_[i]) * recording_[i];
}

CueMatcher::Found CueMatcher::find(const std::string& cue, long from, long to, long length) const {
    const auto it = cues_.find(cue);
    if (it == cues_.end()) return {};
    const std::vector<float>& whole = it->second;
    // The template is the cue's first length samples. to is clamped so that a template placed at
    // any lag below it stays inside the recording.
    length = std::min<long>(length, long(whole.size()));
    from = std::max(0L, from);
    to = std::min(to, long(recording_.size()) - length + 1);
    if (length <= 0 || to <= from) return {};

    double templateEnergy = 0;
    for (long i = 0; i < length; ++i) templateEnergy += double(whole[size_t(i)]) * whole[size_t(i)];
    // A silent template would make the score divide by nearly zero, so it gives no match.
    if (templateEnergy <= kSilence * double(length)) return {};

    // Correlation at every lag of the window through one transform.
    const long span = to - from + length - 1;
    size_t n = 1;
    while (n < size_t(span + length)) n <<= 1;
    std::vector<Complex> x(n), t(n);
    for (long i = 0; i < span; ++i) x[size_t(i)] = recording_[size_t(from + i)];
    for (long i = 0; i < length; ++i) t[size_t(i)] = whole[size_t(i)];
    fft(x, false);
    fft(t, false);
    // Multiplying by the conjugate of the template's transform turns convolution into correlation.
    // After the inverse, x[lag] is the dot product of the template with the recording starting at
    // from+lag.
    for (size_t i = 0; i < n; ++i) x[i] *= std::conj(t[i]);
    fft(x, true);

    auto score = [&](long lag) {
        const long at = from + lag;
        // The window energy comes from the running sums. Dividing by the root of both energies
        // bounds the score between -1 and 1, and silent windows score 0, so they never pass.
        const double e = energy_[size_t(at + length)] - energy_[size_t(at)];
        if (e <= kSilence * double(length)) return 0.0;
        return x[size_t(lag)].real() / std::sqrt(e * templateEnergy);
    };
    const long lags = to - from;
    for (long lag = 0; lag < lags; ++lag) {
        if (score(lag) < kThreshold) continue;
        Found best{from + lag, score(lag)};
        // The refinement window is kRefineMs converted to samples, cut off at the last searched
        // lag.
        const long end = std::min(lags, lag + long(kRefineMs) * kRate / 1000);
        for (long l = lag + 1; l < end; ++l) {
            const double s = score(l);
            if (s > best.score) best = {from + l, s};
        }
        return best;
    }
    return {};
}

std::vector<CueMatcher::Found> CueMatcher::findInOrder(const std::vector<Request>& requests, int maxDelayMs) const {
    // Milliseconds become samples by multiplying by kRate and dividing by 1000.
    const long maxDelay = long(maxDelayMs) * kRate / 1000;
    std::vector<Found> found(requests.size());
    long after = 0;
    for (size_t k = 0; k < requests.size(); ++k) {
        const long at = std::lround(requests[k].position);
        const bool last = k + 1 == requests.size();
        const long next = last ? at + maxDelay : std::lround(requests[k + 1].position);
        long length = long(kTemplateMs) * kRate / 1000;
        // Except for the last request, the template is no longer than the gap to the next request,
        // so it does not reach into the next cue. It is never shorter than kShortestTemplateMs.
        if (!last) length = std::max(long(kShortestTemplateMs) * kRate / 1000, std::min(length, next - at));
        // A search may start kEarlyMs before its request, but never at or before the previous
        // onset, so onsets found come out strictly increasing.
        const long from = std::max(after, at - long(kEarlyMs) * kRate / 1000);
        found[k] = find(requests[k].cue, from, at + maxDelay, length);
        // A missed cue leaves after unchanged, so the next search still starts from the last onset
        // found.
        if (found[k].onset >= 0) after = found[k].onset + 1;
    }
    return found;
}
