#pragma once
#include <QFileDialog>

// The open-file dialog of the slot page ("OpenDialog_QuizFile"). Qt's own
// dialog on every desktop, so that it behaves the same everywhere: the filter
// list shows the descriptions alone, and a name typed without an extension
// opens as typed when such a file exists (a folder of that name is entered);
// only otherwise is the default extension added.
class QuizFileDialog : public QFileDialog {
    Q_OBJECT
public:
    QuizFileDialog(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultSuffix);

    // The file the player accepted; empty before an accept.
    QString ChosenFile() const { return chosen_; }

public slots:
    void accept() override;

private:
    QString chosen_;
};
