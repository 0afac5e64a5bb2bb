#pragma once
#include <QApplication>

// The application object. An exception that escapes any event handler (a
// tick, a key press, a click) is caught here and shown in an error box
// titled "Drubo for Win"; the program keeps running.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box of the program.
    static void ShowError(const QString& text);
};
