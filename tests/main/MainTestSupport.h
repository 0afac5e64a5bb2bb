#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <string>

#include "Fonts.h"
#include "QtJapanese.h"
#include "TForm_Main.h"
#include "TestFiles.h"

inline void InitMainTestResources() { Q_INIT_RESOURCE(assets); }

// Runs a test object inside a fresh temporary working directory, so that the
// windows read and write "drubo.ini" there and never the tree's own.
#define DRUBO_MAIN_TEST(TestObject)                                  \
    int main(int argc, char** argv) {                                \
        QApplication app(argc, argv);                                \
        InitMainTestResources();                                     \
        InstallFontSubstitutions();                                  \
        InstallQtJapaneseTranslation();                              \
        QTemporaryDir workDir;                                       \
        if (!workDir.isValid() || !QDir::setCurrent(workDir.path())) \
            return 2;                                                \
        TestObject tc;                                               \
        return QTest::qExec(&tc, argc, argv);                        \
    }

// The control of the main window with that object name; fails the test when
// it is missing or of another kind.
template <typename T>
T* Control(const QWidget& window, const char* name) {
    T* w = window.findChild<T*>(QString::fromUtf8(name));
    if (!w) qFatal("no control %s of the expected kind", name);
    return w;
}


// Records what the main window tells the player instead of showing a box.
struct MessageLog {
    QList<QPair<TForm_Main::MessageKind, QString>> entries;
    void attach(TForm_Main& w) {
        w.SetMessageSink([this](TForm_Main::MessageKind kind, const QString& text) { entries.append({kind, text}); });
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& e : entries) out << e.second;
        return out;
    }
};
