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
    void everyOpeningMakesANewWindow();
};

void TestAboutWindow::noneOpenThenVersionButtonOpens() {
    TForm_Main w;
    w.show();
    QCOMPARE(Mark(w), 0);
    QVERIFY(!w.AboutWindow());
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(w.AboutWindow());
    QVERIFY(w.AboutWindow()->isVisible());
    QVERIFY(w.isVisible());
}

void TestAboutWindow::activationHidesAndClearsMark() {
    TForm_Main w;
    w.show();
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
    w.show();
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
    w.show();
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
    w.show();
    ClickVersion(w);
    QPointer<TForm_Title> about = w.AboutWindow();
    QVERIFY(about);
    auto* image = about->findChild<QLabel*>(QStringLiteral("Image_title"));
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    Settle();
    QVERIFY(!about);             // released
    QVERIFY(!w.AboutWindow());
    QCOMPARE(Mark(w), 1);        // the mark still says one is open
    Activate(w);                 // must not touch the released window
    QCOMPARE(Mark(w), 0);
    ClickVersion(w);
    QCOMPARE(Mark(w), 1);
    QVERIFY(w.AboutWindow() && w.AboutWindow()->isVisible());
}

void TestAboutWindow::everyOpeningMakesANewWindow() {
    TForm_Main w;
    w.show();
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

DRUBO_MAIN_TEST(TestAboutWindow)
#include "tst_aboutwindow.moc"
