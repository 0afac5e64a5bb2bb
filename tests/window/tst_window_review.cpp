#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "BattleEngine.h"
#include "Cp932.h"
#include "CsvUtf8Text.h"
#include "Fonts.h"
#include "QtBattleHost.h"
#include "QuizSlots.h"
#include "RoundReviewText.h"
#include "RoundReviewView.h"
#include "TForm_Game.h"
#include "BattleWindowFixture.h"
#include "TestFiles.h"

namespace {

constexpr int kQuestions = 14;

// A battle window of Player1 and Player2 on the example question file, its
// rules stepped by the test on a fake clock.
struct Battle : BattleWindowFixture {
    Battle(const TGameSettings& settings, const QuizSlots& quizSlots) : BattleWindowFixture(settings, quizSlots.Slots) {}
    // A player's answer `after` ms after answering opened; the clock then
    // goes back so that no tick falls due on its own.
    void answer(int player, int line, uint32_t after) {
        clock.now = engine().LastTickTime + after;
        host->PressAnswer(player, line);
        clock.now = engine().LastTickTime;
    }
    void key(Qt::Key key, const QString& text = QString()) {
        QTest::sendKeyEvent(QTest::Click, window.data(), key, text, Qt::NoModifier);
    }
    // Questions 1..kQuestions-1: Player2 answers wrong after 700 ms and time
    // runs out on Player1; the last one Player1 answers right after 400 ms and
    // fells Player2. Ends with the result shown and the rematch awaited.
    void playRound() {
        for (int k = 1; k < kQuestions; ++k) {
            QVERIFY(stepTo(Phase::Countdown));
            answer(1, (engine().CorrectAnswer + 1) % 5, 700);
            QVERIFY(stepTo(Phase::QuestionStart));
        }
        QVERIFY(stepTo(Phase::Countdown));
        engine().Player[1].Vitality = 1;
        answer(0, engine().CorrectAnswer, 400);
        QVERIFY(stepTo(Phase::RestartWait));
        QCOMPARE(engine().Tag, AnswerState::RestartWait);
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestReviewWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QuizSlots questions_;
    TGameSettings two_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        UseExampleQuizFile(dir_.filePath(QStringLiteral("geo.txt")), questions_);
        two_.Player[2].Entry = two_.Player[3].Entry = false;
        two_.AnswerTime = 1;
    }

    // R opens nothing while the round runs, only once its result shows;
    // and neither does any other key there.
    void opensOnlyAfterTheRound() {
        Battle b(two_, questions_);
        QVERIFY(b.stepTo(Phase::Countdown));
        b.key(Qt::Key_R, QStringLiteral("r"));
        QVERIFY(!b.host->Review());
        QCOMPARE(b.engine().Parameter.gamemode, Phase::Countdown);
        b.playRound();
        b.key(Qt::Key_X, QStringLiteral("x"));
        QVERIFY(!b.host->Review());
        b.key(Qt::Key_R, QStringLiteral("R"));
        QVERIFY(b.host->Review());
    }

    // The kana the R key types opens it as well.
    void openKeys_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("r") << QStringLiteral("r");
        QTest::newRow("R") << QStringLiteral("R");
        QTest::newRow("half-width kana") << QString(QChar(0xFF7D));
        QTest::newRow("kana lock") << QString(QChar(0x30B9));
    }
    void openKeys() {
        QFETCH(QString, text);
        Battle b(two_, questions_);
        b.playRound();
        b.key(Qt::Key_unknown, text);
        QVERIFY(b.host->Review());
    }

    // The review covers the window and lists every question, its right
    // answer and each entered player's answer.
    void rowsAndPlace() {
        Battle b(two_, questions_);
        b.playRound();
        b.key(Qt::Key_R, QStringLiteral("r"));
        RoundReviewView* review = b.host->Review();
        QVERIFY(review);
        QVERIFY(review->isVisible());
        QCOMPARE(review->geometry(), b.window->rect());
        QVERIFY(review->StatusLine()->text().isEmpty());
        QVERIFY(!review->StatusLine()->isVisible());
        auto* help = review->findChild<QLabel*>(QStringLiteral("RoundReview_Help"));
        QCOMPARE(help->text(), QString::fromStdString(RoundReviewText::KeyHelp()));
        auto helpSeenWhole = [help] { return help->height() >= help->heightForWidth(help->width()); };
        QVERIFY(helpSeenWhole());

        QTableWidget* table = review->Table();
        QCOMPARE(table->rowCount(), kQuestions);
        QCOMPARE(table->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c) headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"問", "問題", "正解", "Player1", "Player2"}));
        const auto& qs = b.engine().Round().Questions();
        QCOMPARE(int(qs.size()), kQuestions);
        for (int row = 0; row < kQuestions; ++row) {
            const QuestionRecord& q = qs[static_cast<size_t>(row)];
            QCOMPARE(table->item(row, 0)->text(), QString::number(row + 1));
            QVERIFY(table->item(row, 1)->text().startsWith(QStringLiteral("日本でいちばん")));
            const QString right = table->item(row, 2)->text();
            QVERIFY2(right == QStringLiteral("%1：富士山").arg(q.CorrectLine + 1) ||
                         right == QStringLiteral("%1：信濃川").arg(q.CorrectLine + 1),
                     qPrintable(right));
            const int wrongLine = (q.CorrectLine + 1) % 5;
            if (row + 1 < kQuestions) {
                QCOMPARE(table->item(row, 3)->text(), QStringLiteral("無回答"));
                QCOMPARE(table->item(row, 4)->text(),
                         QStringLiteral("%1：%2\n不正解 0.700秒")
                             .arg(wrongLine + 1)
                             .arg(QString::fromStdString(q.Answers[static_cast<size_t>(wrongLine)])));
            } else {
                QCOMPARE(table->item(row, 3)->text(), right + QStringLiteral("\n正解 0.400秒"));
                QCOMPARE(table->item(row, 4)->text(), QStringLiteral("無回答"));
            }
        }

        // It follows the window's size, and its text grows with it.
        const int before = review->font().pixelSize();
        b.window->setMinimumSize(0, 0);
        b.window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        b.window->resize(1280, 960);
        QCOMPARE(review->geometry(), b.window->rect());
        QVERIFY(review->font().pixelSize() > before);
        QVERIFY(helpSeenWhole());
        b.window->resize(700, 900);   // tall and narrow
        QCOMPARE(review->geometry(), b.window->rect());
        QVERIFY(helpSeenWhole());
    }

    // Arrows and page keys scroll the list; held arrows go on scrolling.
    void scrolling() {
        Battle b(two_, questions_);
        b.playRound();
        b.key(Qt::Key_R, QStringLiteral("r"));
        QScrollBar* bar = b.host->Review()->Table()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        b.key(Qt::Key_Down);
        const int one = bar->value();
        QVERIFY(one > 0);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(b.window.data(), &held);
        QVERIFY(bar->value() > one);
        b.key(Qt::Key_PageDown);
        QVERIFY(bar->value() > 2 * one);
        b.key(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        b.key(Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        b.key(Qt::Key_Up);
        b.key(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }

    // S saves the review as CSV through the save dialog; no tick runs
    // while the dialog is up. The file is the review's table exactly.
    void saving() {
        Battle b(two_, questions_);
        b.playRound();
        b.key(Qt::Key_R, QStringLiteral("r"));
        const QString path = dir_.filePath(QStringLiteral("振り返り.csv"));
        bool ticking = true;
        int asked = 0;
        b.host->SetReviewFileChooser([&] {
            ++asked;
            ticking = b.host->TickTimer().isActive();
            return path;
        });
        QVERIFY(b.host->TickTimer().isActive());
        b.key(Qt::Key_S, QStringLiteral("s"));
        QCOMPARE(asked, 1);
        QVERIFY(!ticking);
        QVERIFY(b.host->TickTimer().isActive());
        const QByteArray bytes = ReadAll(path);
        const std::string expected = CsvUtf8Text(RoundReviewText::CsvRows(b.engine().Round()));
        QCOMPARE(bytes, QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF問,問題,正解番号,正解,Player1：解答番号,Player1：解答,"));
        QCOMPARE(bytes.count("\r\n"), kQuestions + 1);
        QCOMPARE(b.host->Review()->StatusLine()->text(), QStringLiteral("保存しました：") + path);
        QVERIFY(b.host->Review()->StatusLine()->isVisible());

        // Cancelled: nothing written, nothing said.
        b.host->SetReviewFileChooser([&] { return QString(); });
        QFile::remove(path);
        b.key(Qt::Key_S, QStringLiteral("S"));
        QVERIFY(!QFile::exists(path));

        // A folder that is not there: an error box, and the review stays.
        const QString bad = dir_.filePath(QStringLiteral("なし/r.csv"));
        b.host->SetReviewFileChooser([&] { return bad; });
        QString boxText;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            }
        });
        b.key(Qt::Key_S, QStringLiteral("s"));
        QVERIFY2(boxText.contains(QStringLiteral("保存先のフォルダがありません")), qPrintable(boxText));
        QVERIFY(b.host->Review());
        QVERIFY(b.host->Review()->StatusLine()->text().isEmpty());
    }

    // Escape leaves the review for the result, not the battle; there, return
    // starts the rematch as before, with an empty record.
    void escapeThenRematch_data() {
        QTest::addColumn<int>("rematchKey");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void escapeThenRematch() {
        QFETCH(int, rematchKey);
        Battle b(two_, questions_);
        QSignalSpy closed(b.window.data(), &TForm_Game::battleClosed);
        b.playRound();
        b.key(Qt::Key_R, QStringLiteral("r"));
        QPointer<RoundReviewView> review = b.host->Review();
        b.key(Qt::Key_Return, QStringLiteral("\r"));   // not a rematch while the review is open
        b.key(Qt::Key_Space, QStringLiteral(" "));
        QCOMPARE(b.engine().Parameter.gamemode, Phase::RestartWait);
        b.key(Qt::Key_Escape, QString(QChar(27)));
        QVERIFY(!b.host->Review());
        QVERIFY(review.isNull() || !review->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(review.isNull());   // nothing of it is kept
        QVERIFY(b.window);
        QVERIFY(b.window->isVisible());
        QCOMPARE(closed.count(), 0);
        QVERIFY(!b.engine().Closing());
        QCOMPARE(b.engine().Tag, AnswerState::RestartWait);

        b.key(Qt::Key(rematchKey), rematchKey == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        QCOMPARE(b.engine().Parameter.gamemode, Phase::RoundStart);
        QVERIFY(b.stepTo(Phase::Countdown));
        QCOMPARE(b.engine().Round().Questions().size(), size_t(1));
        // R during the new round's question: no review.
        b.key(Qt::Key_R, QStringLiteral("r"));
        QVERIFY(!b.host->Review());
        // Escape on the result itself still closes the battle.
        b.playRound();
        b.key(Qt::Key_Escape, QString(QChar(27)));
        QVERIFY(b.engine().Closing());
        QTRY_COMPARE(closed.count(), 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    InstallFontSubstitutions();
    TestReviewWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_review.moc"
