#include <QLabel>
#include <QPushButton>

#include "MainTestSupport.h"
#include "TForm_Title.h"

namespace {

int Mark(const TForm_Main& w) { return Control<QPushButton>(w, "BitBtn_Title")->property("Tag").toInt(); }

void ClickVersion(TForm_Main& w) { QTest::mouseClick(Control<QPushButton>(w, "BitBtn_Title"), Qt::LeftButton); }

// What the window system sends when the main window becomes the active one.
void Activate(TForm_Main& w) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &e);
}

// Shows the main window as the active one: the player works in it.
void ShowActive(TForm_Main& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.isActiveWindow());
}

// Lets deleteLater() and friends run.
void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
private slots:
    void noneOpenThenVersionButtonOpens();
    void activationHidesAndClearsMark();
    void versionButtonWhileOpenHidesKeepsMark();
    void ownCloseButtonThenActivation();
    void pictureClickReleasesThenActivationIsSafe();
    void pictureClickThenOneClickOpens();
    void clickThatActivatesTheMainWindow();
    void everyOpeningMakesANewWindow();
    void growsWithTheMainWindow();
};

void TestAboutWindow::noneOpenThenVersionButtonOpens() {
    TForm_Main w;
    ShowActive(w);
    QCOMPARE(Mark(w), 0);
    QVERIFY(!w.AboutWindow());
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(w.AboutWindow());
    QVERIFY(w.AboutWindow()->isVisible());
    QVERIFY(w.isVisible());
    // It comes up as the active window; coming back to the main window is
    // an activation, which closes it.
    QPointer<TForm_Title> about = w.AboutWindow();
    QTRY_VERIFY(about && about->isActiveWindow());
    QApplication::setActiveWindow(&w);
    Settle();
    QVERIFY(!about || !about->isVisible());
    QCOMPARE(Mark(w), 0);
}

void TestAboutWindow::activationHidesAndClearsMark() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QPointer<TForm_Title> about = w.AboutWindow();
    Activate(w);
    QCOMPARE(Mark(w), 0);
    QVERIFY(!about || !about->isVisible());
    // An activation with nothing open does nothing.
    Activate(w);
    QCOMPARE(Mark(w), 0);
}

void TestAboutWindow::versionButtonWhileOpenHidesKeepsMark() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QPointer<TForm_Title> about = w.AboutWindow();
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(!about || !about->isVisible());
    Settle();
    // The next activation hides it again (nothing to hide) and clears the mark.
    Activate(w);
    QCOMPARE(Mark(w), 0);
    // Then the button opens a fresh one.
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(w.AboutWindow() && w.AboutWindow()->isVisible());
}

void TestAboutWindow::ownCloseButtonThenActivation() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QPointer<TForm_Title> about = w.AboutWindow();
    about->close();
    Settle();
    QVERIFY(!about || !about->isVisible());
    Activate(w);
    QCOMPARE(Mark(w), 0);
}

void TestAboutWindow::pictureClickReleasesThenActivationIsSafe() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QPointer<TForm_Title> about = w.AboutWindow();
    QVERIFY(about);
    auto* image = about->findChild<QLabel*>(QStringLiteral("Image_title"));
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    Settle();
    QVERIFY(!about);             // released
    QVERIFY(!w.AboutWindow());
    QCOMPARE(Mark(w), 0);        // nothing is open any more
    Activate(w);                 // must not touch the released window
    QCOMPARE(Mark(w), 0);
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(w.AboutWindow() && w.AboutWindow()->isVisible());
}

// Without a window manager nothing activates the main window after the
// picture click: the very next click on the version button still opens it.
void TestAboutWindow::pictureClickThenOneClickOpens() {
    TForm_Main w;
    ShowActive(w);
    for (int round = 0; round < 2; ++round) {
        ClickVersion(w);
        QPointer<TForm_Title> about = w.AboutWindow();
        QVERIFY(about && about->isVisible());
        QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Image_title")), Qt::LeftButton, Qt::NoModifier,
                          QPoint(160, 100));
        Settle();
        QVERIFY(!about);
    }
    ClickVersion(w);
    QVERIFY(w.AboutWindow() && w.AboutWindow()->isVisible());
    QCOMPARE(Mark(w), 1);
}

// A click on the version button of a main window that is not the active
// one (the about window is, or no window is) activates it first: an open
// about window closes, and a new one opens. The window system may tell of
// that activation only after the click: it must not close the new window.
// A later activation, the player coming back, closes it as usual.
void TestAboutWindow::clickThatActivatesTheMainWindow() {
    TForm_Main w;
    w.show();
    QApplication::setActiveWindow(nullptr);
    ClickVersion(w);
    QPointer<TForm_Title> first = w.AboutWindow();
    QVERIFY(first && first->isVisible());
    Activate(w);   // the activation the click brought, told late
    QVERIFY(first && first->isVisible());
    QCOMPARE(Mark(w), 1);

    // The about window is the active one; a click on the version button.
    QApplication::setActiveWindow(first);
    ClickVersion(w);
    Settle();
    QVERIFY(!first || !first->isVisible());
    QPointer<TForm_Title> second = w.AboutWindow();
    QVERIFY(second && second != first.data() && second->isVisible());
    Activate(w);
    QVERIFY(second && second->isVisible());

    // Coming back to the main window later closes it.
    QApplication::setActiveWindow(second);
    QApplication::setActiveWindow(&w);
    Settle();
    QVERIFY(!second || !second->isVisible());
    QCOMPARE(Mark(w), 0);
}

void TestAboutWindow::everyOpeningMakesANewWindow() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QPointer<TForm_Title> first = w.AboutWindow();
    Activate(w);
    Settle();
    ClickVersion(w);
    QVERIFY(w.AboutWindow());
    QVERIFY(w.AboutWindow() != first.data() || !first);
    // Closed windows do not pile up.
    QVERIFY(!first);
    QCOMPARE(w.findChildren<TForm_Title*>().size(), 1);
}

// Opened from a main window shown at twice its layout, the about window and
// its artwork are twice their size too, the artwork drawn for that size; at
// the layout's size, exactly as made.
void TestAboutWindow::growsWithTheMainWindow() {
    TForm_Main w;
    ShowActive(w);
    ClickVersion(w);
    QCOMPARE(w.AboutWindow()->size(), QSize(320, 200));
    const auto* picture = w.AboutWindow()->findChild<QLabel*>(QStringLiteral("Image_title"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 320, 200));
    QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(320, 200));
    w.AboutWindow()->close();
    Settle();
    w.resize(w.size() * 2);
    QCoreApplication::processEvents();
    ClickVersion(w);
    QVERIFY(w.AboutWindow());
    QCOMPARE(w.AboutWindow()->size(), QSize(640, 400));
    picture = w.AboutWindow()->findChild<QLabel*>(QStringLiteral("Image_title"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 640, 400));
    QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(640, 400));
}

DRUBO_MAIN_TEST(TestAboutWindow)
#include "tst_main_aboutwindow.moc"
