// Generates a question file of about 100 MB in /tmp, times ReadQuizFileInfo
// on it beside `wc -l` on the same file, and prints MB/s and the growth of
// peak memory while the file is examined.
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

namespace {

using Clock = std::chrono::steady_clock;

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

std::string GenerateFile(long megabytes) {
    const std::string path = "/tmp/bench_quizfile_" + std::to_string(::getpid()) + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string title = *Utf8ToCp932("ベンチマーク用の問題集\r\n");
    const std::string comment = *Utf8ToCp932("//第n問 作成メモ\r\n");
    const std::string question = *Utf8ToCp932("日本でいちばん高い山は？　次の中から選びなさい。\r\n");
    const std::string answers[5] = {*Utf8ToCp932("富士山\r\n"), *Utf8ToCp932("北岳\r\n"), *Utf8ToCp932("奥穂高岳\r\n"),
                                    *Utf8ToCp932("間ノ岳\r\n"), *Utf8ToCp932("槍ヶ岳\r\n")};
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

}  // namespace

int main(int argc, char** argv) {
    const long mb = argc > 1 ? std::atol(argv[1]) : 100;
    const std::string path = GenerateFile(mb > 0 ? mb : 100);
    std::ifstream sz(path, std::ios::binary | std::ios::ate);
    const double bytes = static_cast<double>(sz.tellg());

    long lines = 0;
    WcSeconds(path, &lines);   // both read from the page cache from here on

    double bestWc = 1e9, bestRead = 1e9;
    QuizFileData info;
    const long rssBefore = StatusKiB("VmRSS:");
    const bool peakReset = ResetPeak();
    for (int run = 0; run < 3; ++run) {
        const auto t0 = Clock::now();
        info = ReadQuizFileInfo(path);   // an ASCII path is the same in code page 932
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s < bestRead) bestRead = s;
    }
    const long peakAfter = StatusKiB("VmHWM:");
    for (int run = 0; run < 3; ++run) {
        const double s = WcSeconds(path, &lines);
        if (s < bestWc) bestWc = s;
    }

    std::printf("ReadQuizFileInfo: %d questions, best of 3 %.3f s, %.0f MB/s\n", info.QuizCount, bestRead,
                bytes / 1e6 / bestRead);
    std::printf("wc -l:            %ld lines, best of 3 %.3f s, %.0f MB/s\n", lines, bestWc, bytes / 1e6 / bestWc);
    std::printf("throughput ratio (ReadQuizFileInfo / wc -l): %.2f (target >= 0.50)\n", bestWc / bestRead);
    if (peakReset)
        std::printf("peak memory growth while examining: %ld KiB (target < 2048 KiB)\n", peakAfter - rssBefore);
    else
        std::printf("peak memory growth: unknown (cannot reset VmHWM)\n");
    ::unlink(path.c_str());
    return info.QuizCount > 0 ? 0 : 1;
}
