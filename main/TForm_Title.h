#pragma once
#include <QWidget>
#include <memory>

namespace Ui {
class TForm_Title;
}

// The about window: the title artwork and nothing else. It shows itself when
// made, is not modal, and is destroyed when closed or when its picture is
// clicked (then released() is raised first); whoever holds it must hold it
// through a QPointer.
class TForm_Title : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Title(QWidget* parent = nullptr);
    ~TForm_Title() override;

signals:
    // The picture was clicked: the window is on its way out.
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Image_titleClick();

    std::unique_ptr<Ui::TForm_Title> ui_;
    bool pressed_ = false;
};
