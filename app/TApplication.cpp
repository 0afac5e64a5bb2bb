/*
 * Catches any exception thrown while an event is delivered, reports it in ShowError's modal
 * plain-text critical box, and lets the event loop go on.
 */
#include "TApplication.h"

#include <QMessageBox>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("予期しないエラーが発生しました。"));
    }
    // Reached only after a caught exception; the event then counts as unhandled.
    return false;
}

void TApplication::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Drubo for Win"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);   // an error's text may quote a file's
    box.exec();
}
