// Pieces the battle benchmarks share: a steady clock in nanoseconds,
// percentiles, and a question file of many plain questions loaded as the
// first slot, for battles that must not run out of questions.
#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Cp932.h"
#include "QuizSlots.h"

inline qint64 BenchNowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

inline double BenchPercentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Writes `count` questions of five answers each to `path` (CP932, as the
// game's files are) and makes them slot 0 of `questions`.
inline bool WriteBenchQuestions(const QString &path, int count, QuizSlots &questions) {
  std::string text = "ベンチマーク\r\n";
  for (int q = 1; q <= count; ++q) {
    text += "問題" + std::to_string(q) + "\r\n";
    for (int a = 0; a < 5; ++a) text += "答え" + std::to_string(q) + "の" + std::to_string(a) + "\r\n";
  }
  QFile f(path);
  const auto bytes = Utf8ToCp932(text);
  if (!bytes || !f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes->data(), static_cast<qint64>(bytes->size()));
  TQuizSlot &slot = questions.Slots[0];
  slot.Loaded = slot.Used = true;
  slot.QuizCount = count;
  slot.Title = *Utf8ToCp932("ベンチマーク");
  slot.FileName = path.toStdString();
  questions.QuizTotal = count;
  return true;
}
