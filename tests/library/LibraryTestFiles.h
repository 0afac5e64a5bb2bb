#pragma once
// Small helpers shared by the library tests: files on disk and the example
// question file in code page 932.
#include <QByteArray>
#include <QString>
#include <QtTest>

#include <fstream>
#include <string>

#include "Cp932.h"

inline std::string Cp932(const char* utf8) {
    auto r = Utf8ToCp932(utf8);
    if (!r) qFatal("not convertible to code page 932: %s", utf8);
    return *r;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    QVERIFY2(f.good(), path.c_str());
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The two-question example file, LF line ends, final line feed.
inline std::string ExampleQuizFile() {
    return Cp932(
        "//地理の問題　作成メモ\n"
        "日本の地理\n"
        "\n"
        "日本でいちばん高い山は？\n"
        "富士山\n"
        "北岳\n"
        "奥穂高岳\n"
        "間ノ岳\n"
        "槍ヶ岳\n"
        "//第2問\n"
        "日本でいちばん長い川は？\n"
        "信濃川\n"
        "利根川\n"
        "石狩川\n"
        "天塩川\n"
        "北上川\n");
}

inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}
