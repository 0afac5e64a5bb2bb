// Generates a question file of about 100 MB in /tmp, times ReadQuizFileInfo
// on it beside `wc -l` on the same file, and prints MB/s and the growth of
// peak memory while the file is examined; then the same for the same
// questions saved as UTF-8, in a file of the same size.
//
//   bench_quizfile [size-in-MB]     (default 100)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Cp932.h"
#include "QuizFile.h"
#include "QuizTextEncoding.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each figure is the best of this many runs: other programs on the machine
// only ever make a run slower.
constexpr int kRuns = 5;

long StatusKiB(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    return -1;
}

// Lets VmHWM start again from the current RSS (Linux 4.0 and later).
bool ResetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    return static_cast<bool>(f.flush());
}

// The same questions in code page 932 or in UTF-8.
std::string GenerateFile(long megabytes, QuizTextEncoding encoding) {
    const bool utf8 = encoding == QuizTextEncoding::Utf8;
    const std::string path =
        "/tmp/bench_quizfile_" + std::to_string(::getpid()) + (utf8 ? "_utf8" : "_cp932") + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto text = [&](const char* s) { return utf8 ? std::string(s) : *Utf8ToCp932(s); };
    const std::string title = text("ベンチマーク用の問題集\r\n");
    const std::string comment = text("//第n問 作成メモ\r\n");
    const std::string question = text("日本でいちばん高い山は？　次の中から選びなさい。\r\n");
    const std::string answers[5] = {text("富士山\r\n"), text("北岳\r\n"), text("奥穂高岳\r\n"), text("間ノ岳\r\n"),
                                    text("槍ヶ岳\r\n")};
    out << comment << title << "\r\n";
    const std::size_t target = static_cast<std::size_t>(megabytes) * 1000 * 1000;
    std::size_t written = 0;
    std::string chunk;
    long questions = 0;
    while (written < target) {
        chunk.clear();
        for (int i = 0; i < 1000; ++i) {
            if (i % 10 == 0) chunk += comment;
            chunk += question;
            for (const std::string& a : answers) chunk += a;
            ++questions;
        }
        out << chunk;
        written += chunk.size();
    }
    out.close();
    std::printf("generated %s: %.1f MB, %ld questions\n", path.c_str(), written / 1e6, questions);
    return path;
}

double WcSeconds(const std::string& path, long* lines) {
    const std::string cmd = "wc -l < '" + path + "'";
    const auto t0 = Clock::now();
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    if (std::fscanf(p, "%ld", lines) != 1) *lines = -1;
    ::pclose(p);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Figures {
    double Bytes = 0;
    int32_t Questions = 0;
    double Read = 1e9, Wc = 1e9;   // best of kRuns, seconds
    long Lines = 0;
    long PeakGrowth = -1;          // KiB, -1 when unknown
};

Figures Measure(const std::string& path) {
    Figures f;
    std::ifstream sz(path, std::ios::binary | std::ios::ate);
    f.Bytes = static_cast<double>(sz.tellg());
    WcSeconds(path, &f.Lines);   // both read from the page cache from here on
    QuizFileData info;
    const long rssBefore = StatusKiB("VmRSS:");
    const bool peakReset = ResetPeak();
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = Clock::now();
        info = ReadQuizFileInfo(path);   // an ASCII path is the same in code page 932
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s < f.Read) f.Read = s;
    }
    const long peakAfter = StatusKiB("VmHWM:");
    for (int run = 0; run < kRuns; ++run) {
        const double s = WcSeconds(path, &f.Lines);
        if (s < f.Wc) f.Wc = s;
    }
    f.Questions = info.QuizCount;
    if (peakReset) f.PeakGrowth = peakAfter - rssBefore;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const long mb = argc > 1 && std::atol(argv[1]) > 0 ? std::atol(argv[1]) : 100;
    const std::string cp932Path = GenerateFile(mb, QuizTextEncoding::Cp932);
    const Figures cp932 = Measure(cp932Path);
    ::unlink(cp932Path.c_str());
    const std::string utf8Path = GenerateFile(mb, QuizTextEncoding::Utf8);
    const Figures utf8 = Measure(utf8Path);
    ::unlink(utf8Path.c_str());

    const auto row = [](const char* what, const std::string& a, const std::string& b) {
        std::printf("%-34s %-28s %s\n", what, a.c_str(), b.c_str());
    };
    const auto fmt = [](const char* format, auto... values) {
        char buf[128];
        std::snprintf(buf, sizeof buf, format, values...);
        return std::string(buf);
    };
    row("", "code page 932", "UTF-8");
    row("file", fmt("%.1f MB", cp932.Bytes / 1e6), fmt("%.1f MB", utf8.Bytes / 1e6));
    row("ReadQuizFileInfo: questions", fmt("%d", cp932.Questions), fmt("%d", utf8.Questions));
    row("ReadQuizFileInfo: best of 5", fmt("%.3f s, %.0f MB/s", cp932.Read, cp932.Bytes / 1e6 / cp932.Read),
        fmt("%.3f s, %.0f MB/s", utf8.Read, utf8.Bytes / 1e6 / utf8.Read));
    row("wc -l: best of 5", fmt("%ld lines, %.3f s", cp932.Lines, cp932.Wc), fmt("%ld lines, %.3f s", utf8.Lines, utf8.Wc));
    row("throughput ratio (examination / wc -l)", fmt("%.2f (target >= 0.50)", cp932.Wc / cp932.Read),
        fmt("%.2f (target >= 0.30)", utf8.Wc / utf8.Read));
    const auto peak = [&](const Figures& f) {
        return f.PeakGrowth < 0 ? std::string("unknown (cannot reset VmHWM)") : fmt("%ld KiB (target < 2048 KiB)", f.PeakGrowth);
    };
    row("peak memory growth while examining", peak(cp932), peak(utf8));
    return cp932.Questions > 0 && utf8.Questions > 0 ? 0 : 1;
}
