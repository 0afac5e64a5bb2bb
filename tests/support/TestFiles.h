#pragma once
// Files on disk for tests: bytes in and out, code page 932 texts, and the
// example question file of the question-file format.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

#include <fstream>
#include <string>

#include "Cp932.h"
#include "QuizSlots.h"

// A UTF-8 literal as code page 932 bytes; stops the test run when it has a
// character code page 932 lacks.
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

// Writes bytes to a file of that name in the working directory; its path.
inline QString WriteBytes(const QString& name, const std::string& bytes) {
    QFile f(QDir::current().filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(name));
    f.write(bytes.data(), qint64(bytes.size()));
    return QFileInfo(f).absoluteFilePath();
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

// The example question file: comment, title, empty line, two questions with
// a comment between them; each line ended by lineEnd, final line end too.
inline std::string ExampleQuizFile(const std::string& lineEnd = "\n") {
    return Replace(Cp932("//地理の問題　作成メモ\n"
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
                         "北上川\n"),
                   "\n", lineEnd);
}

// Writes the example question file (CR LF) to path and puts it, read and
// switched on, in slot 0 of quizSlots: a battle's two questions.
inline void UseExampleQuizFile(const QString& path, QuizSlots& quizSlots) {
    WriteBytes(path.toStdString(), ExampleQuizFile("\r\n"));
    TQuizSlot& slot = quizSlots.Slots[0];
    slot.Loaded = true;
    slot.Used = true;
    slot.QuizCount = 2;
    slot.Title = Cp932("日本の地理（2問）");
    slot.FileName = path.toStdString();
    quizSlots.QuizTotal = 2;
}
