#pragma once
#include <QWidget>

class QToolButton;

// A horizontal up-down control: two arrow buttons side by side holding a
// position within [minimum, maximum], without wrap-around.
// clicked() is raised only by a click on an arrow (also when the position is
// already at its limit); setPosition() from code raises nothing. Mirrored
// settings rely on exactly that difference to stop their echo.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)
public:
    explicit TUpDown(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setMinimum(int value);
    void setMaximum(int value);
    void setPosition(int value);

    // The arrow buttons, for tests that click them as a player would.
    QToolButton* downButton() const { return down_; }
    QToolButton* upButton() const { return up_; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    QToolButton* down_;
    QToolButton* up_;
};
