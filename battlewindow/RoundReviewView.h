#pragma once
#include <QString>
#include <QWidget>
#include <functional>

#include "RoundRecord.h"

class QKeyEvent;
class QLabel;
class QTableWidget;

// The review of a finished round, in the battle window's place: a line of
// key help, a line for what saving did, and a table of every question asked,
// its right answer and what each player who took part answered. It covers
// its window whole and follows the window's size. It takes no focus: the
// battle window's key handling hands it the keys while it is open. It holds
// its own copy of the round, so it stays as it was shown.
class RoundReviewView : public QWidget {
    Q_OBJECT
public:
    // Asks where to save; returns a file-system path, or an empty string
    // when the player cancels.
    using FileChooser = std::function<QString()>;
    // Tells the player that saving failed.
    using ErrorSink = std::function<void(const QString&)>;

    RoundReviewView(QWidget& window, const RoundRecord& record, FileChooser chooseFile, ErrorSink showError);

    // The key that opens the review once a round has ended: R or r, or the
    // kana the same key types (ｽ, or ス with kana lock under X11).
    static bool IsOpenKey(const QKeyEvent* event);
    // The key that saves: S or s, or its kana (ﾄ, ト).
    static bool IsSaveKey(const QKeyEvent* event);

    // A key of the battle window: arrows and page keys scroll, S saves,
    // escape closes the review (emits closed() and deletes it later). Other
    // keys do nothing.
    void KeyPressed(QKeyEvent* event);
    // Asks for a file and writes the review as CSV there. True when written.
    bool Save();

    QTableWidget* Table() const { return table_; }
    QLabel* StatusLine() const { return status_; }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fill();
    void FitToWindow();
    void ApplySizes();

    QWidget& window_;
    RoundRecord record_;
    FileChooser chooseFile_;
    ErrorSink showError_;
    QLabel* help_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    bool closing_ = false;
};
