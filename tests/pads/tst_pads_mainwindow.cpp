// The answer pads' switch and panel in the main window (offscreen), with
// the real server on its port and pads on real WebSockets.
#include "Fonts.h"
#include "PadClient.h"
#include "PadLimits.h"
#include "PadPanel.h"
#include "PadProtocol.h"
#include "PadServer.h"
#include "QtJapanese.h"
#include "TForm_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

class TestPadMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void switchIsOffAndMovesNothing();
  void switchingOnShowsAddressCodeAndSeats();
  void hostFreesAPlayer();
  void seatsFollowTheEntries();
  void switchingOffClosesEveryConnection();
  void busyPortIsTold();
  void panelFollowsTheMainWindow();
  void panelStaysAboveAFullScreenMainWindow();

 private:
  std::unique_ptr<PadClient> seatedPad(int player);
  std::unique_ptr<TForm_Main> window_;
  QList<QPair<TForm_Main::MessageKind, QString>> messages_;
};

void TestPadMainWindow::init() {
  messages_.clear();
  window_ = std::make_unique<TForm_Main>();
  window_->SetMessageSink([this](TForm_Main::MessageKind kind, const QString &text) { messages_.append({kind, text}); });
  window_->show();
  // The panel comes only above a main window that is on the screen.
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestPadMainWindow::cleanup() { window_.reset(); }

std::unique_ptr<PadClient> TestPadMainWindow::seatedPad(int player) {
  PadServer &server = window_->Pads().Server();
  auto pad = std::make_unique<PadClient>();
  if (!pad->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server.port()).arg(server.roomCode()))))
    return nullptr;
  pad->sendText(PadProtocol::join(player));
  if (pad->take("seat").value("player").toInt() != player + 1) return nullptr;
  return pad;
}

void TestPadMainWindow::switchIsOffAndMovesNothing() {
  QCheckBox *box = window_->PadSwitch();
  QVERIFY(!box->isChecked());
  QVERIFY(!window_->Pads().IsOn());
  QVERIFY(!window_->Pads().isVisible());
  // On the outline page, below its controls, clear of every one of them.
  QWidget *page = window_->findChild<QWidget *>(QStringLiteral("TabSheet_Outline"));
  QCOMPARE(box->parentWidget(), page);
  for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (other != box) QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
  QVERIFY(QRect(QPoint(0, 0), page->size()).contains(box->geometry()));
  QVERIFY(box->sizeHint().width() <= box->width());
  QCOMPARE(window_->size(), QSize(632, 293));
}

void TestPadMainWindow::switchingOnShowsAddressCodeAndSeats() {
  {
    // The switch opens the default port; a game running beside the test may hold it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4, PadLimits::kDefaultPort)) QSKIP("the default pad port is in use here");
  }
  window_->PadSwitch()->click();
  PadPanel &panel = window_->Pads();
  QVERIFY(panel.IsOn());
  QCOMPARE(panel.Server().port(), PadLimits::kDefaultPort);
  QVERIFY(window_->PadSwitch()->isChecked());
  QVERIFY(panel.isVisible());
  QVERIFY(messages_.isEmpty());
  const QString address = panel.Server().joinAddress();
  QCOMPARE(panel.AddressLine()->text(), address);
  QVERIFY(address.contains(panel.Server().roomCode()));
  QVERIFY(address.startsWith(QStringLiteral("http://")));
  QVERIFY(!panel.QrCode()->pixmap().isNull());
  QVERIFY(panel.QrCode()->pixmap().width() >= 21 * 3);  // the smallest code at 3 px a module
  // The panel stands on the screen, clear of the main window where the
  // screen has room for both.
  const QRect area = window_->screen()->availableGeometry();
  QVERIFY(area.contains(panel.frameGeometry()));
  window_->hide();
  window_->move(area.topLeft());
  window_->show();
  QTRY_VERIFY(panel.isVisible());
  QVERIFY(area.contains(panel.frameGeometry()));
  QVERIFY(!panel.frameGeometry().intersects(window_->frameGeometry()));
  for (int p = 0; p < 4; ++p) {
    QVERIFY(panel.SeatLine(p)->isVisible());
    QCOMPARE(panel.SeatLine(p)->text(), PadPanel::SeatText(false, false));
    QVERIFY(!panel.FreeButton(p)->isEnabled());
  }
  for (QLabel *label : panel.findChildren<QLabel *>()) QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestPadMainWindow::hostFreesAPlayer() {
  QVERIFY(window_->SwitchPadsOn(0));
  PadPanel &panel = window_->Pads();
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QCOMPARE(panel.SeatLine(1)->text(), PadPanel::SeatText(true, true));
  QVERIFY(panel.FreeButton(1)->isEnabled());
  QCOMPARE(panel.SeatLine(0)->text(), PadPanel::SeatText(false, false));
  // A dropped pad keeps its seat until it comes back or is freed.
  pad->drop();
  QTRY_COMPARE(panel.SeatLine(1)->text(), PadPanel::SeatText(true, false));
  pad = seatedPad(2);
  QVERIFY(pad);
  panel.FreeButton(2)->click();
  QVERIFY(!panel.Server().isSeatTaken(2));
  QCOMPARE(panel.SeatLine(2)->text(), PadPanel::SeatText(false, false));
  QVERIFY(!panel.FreeButton(2)->isEnabled());
  QVERIFY(!pad->take("freed").isEmpty());
}

void TestPadMainWindow::seatsFollowTheEntries() {
  QVERIFY(window_->SwitchPadsOn(0));
  PadPanel &panel = window_->Pads();
  auto pad = seatedPad(2);
  QVERIFY(pad);
  // Player3 leaves the battle on the player page: the seat is no longer
  // offered and its pad is freed.
  window_->TogglePlayerEntry(2);
  QTRY_VERIFY(!panel.SeatLine(2)->isVisible());
  QVERIFY(!pad->take("freed").isEmpty());
  pad->sendText(PadProtocol::join(2));
  QCOMPARE(pad->take("refused").value("reason").toString(), QStringLiteral("absent"));
  window_->TogglePlayerEntry(2);
  QTRY_VERIFY(panel.SeatLine(2)->isVisible());
  pad->sendText(PadProtocol::join(2));
  QCOMPARE(pad->take("seat").value("player").toInt(), 3);
}

void TestPadMainWindow::switchingOffClosesEveryConnection() {
  QVERIFY(window_->SwitchPadsOn(0));
  auto first = seatedPad(0);
  auto second = seatedPad(3);
  QVERIFY(first && second);
  window_->PadSwitch()->click();
  QVERIFY(!window_->Pads().IsOn());
  QVERIFY(!window_->PadSwitch()->isChecked());
  QVERIFY(!window_->Pads().isVisible());
  QCOMPARE(first->waitClosed(), int(PadLimits::kCloseStopped));
  QCOMPARE(second->waitClosed(), int(PadLimits::kCloseStopped));
  // Switched on again: a new room code, every seat free.
  QVERIFY(window_->SwitchPadsOn(0));
  for (int p = 0; p < 4; ++p) QVERIFY(!window_->Pads().Server().isSeatTaken(p));
}

void TestPadMainWindow::busyPortIsTold() {
  QTcpServer busy;
  QVERIFY(busy.listen(QHostAddress::AnyIPv4, 0));
  QVERIFY(!window_->SwitchPadsOn(busy.serverPort()));
  QVERIFY(!window_->Pads().IsOn());
  QVERIFY(!window_->PadSwitch()->isChecked());
  QVERIFY(!window_->Pads().isVisible());
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(messages_[0].first, TForm_Main::MessageKind::Error);
  QVERIFY(messages_[0].second.contains(QString::number(busy.serverPort())));
  QVERIFY(messages_[0].second.contains(QStringLiteral("ポート")));
}

void TestPadMainWindow::panelFollowsTheMainWindow() {
  QVERIFY(window_->SwitchPadsOn(0));
  auto pad = seatedPad(1);
  QVERIFY(pad);
  // A battle hides the main window: the panel goes with it; the seats stay.
  window_->hide();
  QVERIFY(!window_->Pads().isVisible());
  window_->show();
  QTRY_VERIFY(window_->Pads().isVisible());
  QVERIFY(window_->Pads().Server().isSeatTaken(1));
}

void TestPadMainWindow::panelStaysAboveAFullScreenMainWindow() {
  QVERIFY(window_->SwitchPadsOn(0));
  PadPanel &panel = window_->Pads();
  // A tool window of the main window: the window manager keeps it above it.
  QCOMPARE(panel.windowType(), Qt::Tool);
  QVERIFY(panel.windowHandle());
  QCOMPARE(panel.windowHandle()->transientParent(), window_->windowHandle());
  window_->showFullScreen();
  QTRY_VERIFY(window_->isFullScreen());
  QTRY_COMPARE(window_->size(), window_->screen()->geometry().size());
  // In the screen's bottom left corner, whole.
  const QRect screen = window_->screen()->geometry();
  QVERIFY(panel.isVisible());
  QTRY_VERIFY(screen.contains(panel.frameGeometry()));
  QVERIFY(panel.frameGeometry().left() < screen.center().x());
  QVERIFY(panel.frameGeometry().bottom() > screen.center().y());
  // Back to a window: beside it again.
  window_->showNormal();
  QTRY_VERIFY(!window_->isFullScreen());
  QTRY_COMPARE(window_->size(), QSize(632, 293));
  QVERIFY(panel.isVisible());
  QTRY_VERIFY(!panel.frameGeometry().intersects(window_->frameGeometry()));
}

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(assets);
  InstallFontSubstitutions();
  InstallQtJapaneseTranslation();
  // The main window reads and writes its files in the working folder.
  QTemporaryDir workDir;
  if (!workDir.isValid() || !QDir::setCurrent(workDir.path())) return 2;
  TestPadMainWindow test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_pads_mainwindow.moc"
