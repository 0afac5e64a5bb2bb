/*
 * Tests the battle window TForm_Game through the Battle fixture, which runs on a fake clock that
 * moves only when a test sets it. Each test builds its own window; some step the rules directly
 * with stepTo, others set the clock and call OnTickTimer. The tests cover layout, fonts, stacking,
 * cursors and focus, vitality painting, the IBattleScreen operations and colours, key mapping,
 * closing, modal messages and the tick timer, sound problems, tick pacing, fitted text and how
 * question rows split their bytes. Text checks compare window grabs taken with and without a
 * label's text, and compare pixel sizes with a whole reference drawing. main installs font
 * substitutions before running, so text is measured in the faces players see.
 */
#include <QApplication>
#include <QExposeEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "BattleEngine.h"
#include "Cp932.h"
#include "Fonts.h"
#include "QtSoundPlayer.h"
#include "QuizSlots.h"
#include "QtBattleHost.h"
#include "TFitLabel.h"
#include "TForm_Game.h"
#include "TPaintBox.h"
#include "BattleWindowFixture.h"
#include "TestFiles.h"

using namespace Controls;

namespace {

// The battle window on a fake clock, with its question slots.
struct Battle : BattleWindowFixture {
    // Only the slot array reaches the fixture; the clock starts at 0.
    Battle(const TGameSettings& settings, const QuizSlots& quizSlots) : BattleWindowFixture(settings, quizSlots.Slots) {}
    // Fewer steps allowed than the fixture's default; tests wrap the result in QVERIFY, because
    // false means the phase was never reached.
    bool stepTo(Phase phase) { return BattleWindowFixture::stepTo(phase, 1000); }
};

// The control of the rules that a widget of the layout stands for, if any.
std::optional<Control> RulesControl(const QString& objectName) {
    // Tries every kind from 0 to DeadPanel with indices 0 to 4 and takes the first whose object
    // name matches. This relies on kinds being consecutive numbers. A layout caption that no pair
    // names gives nullopt, and textSeenWhole then writes it directly.
    for (int kind = 0; kind <= static_cast<int>(ControlKind::DeadPanel); ++kind) {
        for (int index = 0; index < 5; ++index) {
            const Control control{static_cast<ControlKind>(kind), index};
            if (QString::fromStdString(QtBattleScreen::ObjectName(control)) == objectName) return control;
        }
    }
    return std::nullopt;
}

// Red is the low byte and blue the high: 0x007777FF gives red 0xFF, green 0x77, blue 0x77.
QColor Rgb(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Colour runs along a vitality box, left to right; the rest is untouched.
using Runs = QList<QPair<int, QColor>>;

// Answers the next modal box once it is up, noting what it looked like.
struct ModalProbe {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool ticking = true;
    // The zero timeout runs the lambda the next time events are handled, which is inside the modal
    // box's own loop, so arm must come before the call that shows the box. If no message box is
    // active, nothing is recorded and the fields keep their defaults.
    void arm(QtBattleHost* host) {
        QTimer::singleShot(0, [this, host] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            // Sampled while the box is open, so it shows whether the host stops ticking during a
            // message.
            ticking = host->TickTimer().isActive();
            box->accept();
        });
    }
};

// Every pixel that any text touches at all counts as ink.
QRect InkBounds(const QImage& image) {
    // Starting bounds are inverted so the first inked pixel sets all four; right left at -1 means
    // no ink and gives a null rectangle.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Corner points are inclusive: a single pixel at 3,4 gives 3,4 1x1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The size of a text's ink drawn whole, unclipped, at a scale across and down.
QSize ReferenceInk(const QString& text, const QFont& font, QSizeF scale) {
    const QFontMetricsF fm(font);
    // The margin of two line heights on each side keeps ascenders, descenders and scaled glyphs
    // inside the image; only the size is returned, so placement does not matter.
    QImage image(int(fm.horizontalAdvance(text) + 4 * fm.height()), int(4 * fm.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.translate(2 * fm.height(), 2 * fm.height());
    p.scale(scale.width(), scale.height());
    p.drawText(QPointF(0, 0), text);
    p.end();
    return InkBounds(image).size();
}

// What a player sees of a label's text: the pixels of the window that change
// when the text is taken away, in the label's coordinates.
QRect VisibleInk(QWidget* window, QLabel* label) {
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    // The whole window's rendering of the area is grabbed, so anything lying over the label hides
    // its ink here, as it would on screen.
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = label->text();
    // The text is taken away and put back; only pixels that change belong to the label's visible
    // ink.
    label->setText(QString());
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    label->setText(text);
    QImage difference(with.size(), QImage::Format_ARGB32);
    difference.fill(Qt::transparent);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) difference.setPixel(x, y, 0xFF000000u);
    return InkBounds(difference);
}

// The same text drawn by a plain label with the same looks and size.
QImage AsPlainLabel(const QLabel* label) {
    // A parentless plain label copies the label's frame, alignment, indent, margin, font, palette
    // and size, giving the reference for drawing as laid out.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFrameShape(label->frameShape());
    plain.setFrameShadow(label->frameShadow());
    plain.setLineWidth(label->lineWidth());
    plain.setMidLineWidth(label->midLineWidth());
    plain.setAlignment(label->alignment());
    plain.setIndent(label->indent());
    plain.setMargin(label->margin());
    // Everything the label inherits, taken as its own.
    QFont font = label->font();
    // With every property marked resolved, the copied font is treated as explicitly set, so
    // nothing in the plain label overrides it.
    font.setResolveMask(QFont::AllPropertiesResolved);
    plain.setFont(font);
    QPalette palette = label->palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    plain.setPalette(palette);
    plain.setAutoFillBackground(label->autoFillBackground());
    plain.resize(label->size());
    plain.setText(label->text());
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Renders only the widget and its window background, no children, into transparent pixels;
    // AsDrawn uses the same flags, so the two images compare pixel for pixel.
    plain.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QImage AsDrawn(QLabel* label) {
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// A library of one used slot, holding a question file written from UTF-8
// lines in code page 932.
QuizSlots OneFileSlots(const QString& path, const char* utf8Lines, int questions) {
    // The conversion gives no value for a character code page 932 lacks; that, or a file that
    // cannot be opened, throws.
    const auto bytes = Utf8ToCp932(utf8Lines);
    QFile f(path);
    if (!bytes || !f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write a question file");
    f.write(bytes->data(), static_cast<qint64>(bytes->size()));
    f.close();
    QuizSlots quizSlots;
    TQuizSlot& slot = quizSlots.Slots[0];
    slot.Loaded = true;
    slot.Used = true;
    slot.QuizCount = questions;
    slot.Title = *Utf8ToCp932("問題");
    slot.FileName = path.toStdString();
    // The library's total matches the slot's count, so a battle draws only from this file.
    quizSlots.QuizTotal = questions;
    return quizSlots;
}

// The label's text is on screen whole: the window shows all the ink the
// label draws, that ink lies inside the label's frame, and it is the ink of
// the whole text at the scale the label draws it at.
void VerifySeenWhole(QWidget* window, TFitLabel* label) {
    const QString what = label->objectName() + QLatin1String(" \"") + label->text() + QLatin1String("\"");
    const QRect visible = VisibleInk(window, label);
    // The label's own account of where it drew its text, which must match what the window shows.
    const QRect drawn = label->TextInk();
    auto show = [](QRect r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // A null result means no pixel changed: the text is hidden, covered or empty.
    QVERIFY2(!visible.isNull(), qPrintable(what));
    QVERIFY2(visible == drawn, qPrintable(what + QStringLiteral(": seen %1, drawn %2").arg(show(visible), show(drawn))));
    QVERIFY2(label->contentsRect().contains(visible),
             qPrintable(what + QStringLiteral(": ink %1 outside %2").arg(show(visible), show(label->contentsRect()))));
    const QSize whole = ReferenceInk(label->text(), label->font(), label->TextScale());
    // One pixel of slack either way allows for rounding at the edges of scaled glyphs.
    QVERIFY2(std::abs(visible.width() - whole.width()) <= 1 && std::abs(visible.height() - whole.height()) <= 1,
             qPrintable(what + QStringLiteral(": ink %1, whole text %2x%3 at scale %4 x %5")
                                   .arg(show(visible))
                                   .arg(whole.width())
                                   .arg(whole.height())
                                   .arg(label->TextScale().width())
                                   .arg(label->TextScale().height())));
    // A label poking out of its parent's contents would be clipped by the parent even when its own
    // ink fits.
    QVERIFY2(label->parentWidget()->contentsRect().contains(label->geometry()), qPrintable(what));
}

// How a label draws a text the rules put on screen.
enum Drawn {
    AsLaidOut,   // exactly as a plain label of its size draws it
    FullSize,    // at full size, perhaps moved
    Condensed,   // full height, narrower across
    Smaller,     // smaller both ways, perhaps narrower still
    Whole,       // any way that shows it whole
};

}  // namespace

class TestBattleWindow : public QObject {
    Q_OBJECT
private:
    // Holds geo.txt for the whole run, so every test's battle can read it.
    QTemporaryDir dir_;
    // Filled once in initTestCase with the example file in slot 0.
    QuizSlots questions_;
    // Default slots with nothing loaded, for tests that never reach a question.
    QuizSlots empty_;
    // Default settings; absentPlayersHidden relies on all four players taking part by default.
    TGameSettings allFour_;

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void cursorsAndFocus();
    void stacking();
    void absentPlayersHidden();
    void timerMaxima();
    void vitalityBars_data();
    void vitalityBars();
    void rematchWipesBars();
    void screenOperations();
    void colours_data();
    void colours();
    void unknownControlThrows();
    void keys_data();
    void keys();
    void closing_data();
    void closing();
    void messageStopsTicks();
    void errorsAreShownAndBattleGoesOn();
    void lostQuestionFileClosesAfterMessage();
    void soundProblemToldOnce();
    void ticksFollowTheClock();
    void textSeenWhole_data();
    void textSeenWhole();
    void questionRowsKeepEveryByte_data();
    void questionRowsKeepEveryByte();
    void fileTextShownAsWritten();
    void timerBarsMoveEveryTick();
    void battlesStartedTogetherDrawApart();
};

void TestBattleWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    UseExampleQuizFile(dir_.filePath(QStringLiteral("geo.txt")), questions_);
}

void TestBattleWindow::layout_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    auto row = [](const QString& name, const char* parent, QRect g, bool hidden, int px, bool bold = false,
                  bool italic = false) {
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(parent) << g << hidden << px << bold << italic;
    };
    const char* w = "Form_Game";
    row("Image_Bg", w, {0, 0, 632, 373}, false, 16);
    row("Panel_Game_QuizNumber", w, {200, 0, 233, 33}, false, 21, true);
    const int playerLeft[] = {16, 168, 320, 472};
    for (int n = 1; n <= 4; ++n) {
        const QString panel = QStringLiteral("Panel_Game_Player%1").arg(n);
        // Kept in a local so the parent name passed to row stays valid for the call.
        const QByteArray p = panel.toLatin1();
        row(panel, w, {playerLeft[n - 1], 280, 145, 81}, false, 16);
        row(QStringLiteral("Bevel_Vitality%1").arg(n), p, {16, 32, 113, 9}, false, 16);
        row(QStringLiteral("PaintBox_Vitality%1").arg(n), p, {17, 33, 111, 7}, false, 16);
        row(QStringLiteral("Label_Game_Player%1_1").arg(n), p, {16, 48, 65, 13}, false, 13);
        row(QStringLiteral("Label_Game_Player%1_2").arg(n), p, {32, 64, 39, 13}, false, 13);
        row(QStringLiteral("Label_Game_Player%1_3").arg(n), p, {88, 48, 7, 13}, false, 13);
        row(QStringLiteral("Label_Game_Player%1_4").arg(n), p, {88, 64, 7, 13}, false, 13);
        row(QStringLiteral("Label_Combo%1").arg(n), p, {96, 48, 20, 13}, false, 13);
        row(QStringLiteral("Label_CorrectRate%1").arg(n), p, {96, 64, 34, 13}, false, 13);
        row(QStringLiteral("Panel_Game_Player%1_").arg(n), p, {8, 8, 129, 17}, false, 16);
    }
    row("Panel_Game_Quiz", w, {88, 40, 457, 81}, false, 19);
    const int quizTop[] = {8, 28, 52};
    for (int n = 1; n <= 3; ++n)
        row(QStringLiteral("Label_Game_Quiz%1").arg(n), "Panel_Game_Quiz", {48, quizTop[n - 1], 361, 19}, false, 19);
    row("Panel_Game_Answer", w, {88, 128, 457, 137}, false, 19);
    for (int n = 1; n <= 5; ++n) {
        row(QStringLiteral("Label_Game_Answer%1").arg(n), "Panel_Game_Answer", {40, 8 + 24 * (n - 1), 377, 19},
            false, 19);
        row(QStringLiteral("Image_Incorrect%1").arg(n), "Panel_Game_Answer", {16, 5 + 24 * (n - 1), 25, 25}, true,
            19);
    }
    row("Image_Correct", "Panel_Game_Answer", {16, 125, 25, 25}, true, 19);
    row("ProgressBar_TimerCount1", w, {64, 128, 17, 136}, false, 16);
    row("ProgressBar_TimerCount2", w, {552, 128, 17, 137}, false, 16);
    row("Panel_Ready", w, {48, 96, 537, 121}, false, 64);
    row("Label_Ready", "Panel_Ready", {120, 96, 294, 16}, true, 16);
    row("Panel_GAMEOVER", w, {128, 112, 377, 25}, true, 27, true);
    const int damageLeft[] = {24, 176, 328, 480};
    const int deadLeft[] = {32, 184, 336, 488};
    for (int n = 1; n <= 4; ++n)
        row(QStringLiteral("Panel_ShowDamage%1").arg(n), w, {damageLeft[n - 1], 264, 129, 17}, true, 16, false, true);
    for (int n = 1; n <= 4; ++n)
        row(QStringLiteral("Panel_Dead%1").arg(n), w, {deadLeft[n - 1], 304, 113, 41}, true, 21, true);
}

void TestBattleWindow::layout() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, hidden);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    Battle b(allFour_, empty_);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // findChildren matches names exactly, so Panel_Game_Player2 must not also match its title
    // strip Panel_Game_Player2_.
    const QList<QWidget*> found = b.window->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* c = found.first();
    QVERIFY(c->parentWidget());
    QCOMPARE(c->parentWidget()->objectName(), parent);
    // The auto-size labels of the layout keep their place and height and may
    // be wider, to fit their text; every other control keeps its size.
    static const QRegularExpression autoSize(
        QStringLiteral("^(Label_Game_Player\\d_\\d|Label_Combo\\d|Label_CorrectRate\\d|Label_Ready)$"));
    const bool grows = autoSize.match(name).hasMatch();
    // Only names matched by the pattern may carry the autoSize property.
    QCOMPARE(c->property("autoSize").toBool(), grows);
    QCOMPARE(c->pos(), geometry.topLeft());
    QCOMPARE(c->height(), geometry.height());
    if (grows)
        QVERIFY2(c->width() >= geometry.width(), qPrintable(QString::number(c->width())));
    else
        QCOMPARE(c->width(), geometry.width());
    QCOMPARE(c->isHidden(), hidden);
    QCOMPARE(c->font().pixelSize(), fontPixels);
    QCOMPARE(c->font().bold(), bold);
    QCOMPARE(c->font().italic(), italic);
    // Every picture control must carry a pixmap of exactly its own size.
    if (name.startsWith(QLatin1String("Image_"))) {
        auto* picture = qobject_cast<QLabel*>(c);
        QVERIFY(picture);
        QCOMPARE(picture->pixmap().size(), geometry.size());
    }
}

void TestBattleWindow::cursorsAndFocus() {
    Battle b(allFour_, empty_);
    QCOMPARE(b.window->objectName(), QStringLiteral("Form_Game"));
    QCOMPARE(b.window->windowTitle(), QStringLiteral("Drubo for Win"));
    QCOMPARE(b.window->size(), QSize(632, 373));
    // It opens at the layout's size and may grow (full screen, a player's resize).
    QCOMPARE(b.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Neither minimise nor maximise buttons are offered.
    QVERIFY(!(b.window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(b.window->font().pixelSize(), 16);
    QCOMPARE(b.window->cursor().shape(), Qt::BlankCursor);
    QCOMPARE(b.window->focusPolicy(), Qt::StrongFocus);
    // Each named child hides the pointer, except Label_Ready, which shows the arrow; no child
    // takes focus, so every key reaches the window.
    for (QWidget* c : b.window->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty()) continue;
        const Qt::CursorShape expected =
            c->objectName() == QLatin1String("Label_Ready") ? Qt::ArrowCursor : Qt::BlankCursor;
        QVERIFY2(c->cursor().shape() == expected, qPrintable(c->objectName()));
        QVERIFY2(c->focusPolicy() == Qt::NoFocus, qPrintable(c->objectName()));
    }
    QCOMPARE(b.control<QLabel>("Label_Ready")->text(), QStringLiteral("スペースorリターンで再戦   ESCで戦域離脱"));
    QCOMPARE(b.control<QLabel>("Panel_Game_Player3_")->text(), QStringLiteral("Player3"));
    // Through Rgb: red 0xFF, green and blue 0x77.
    QCOMPARE(b.control("Panel_Game_Player2_")->palette().color(QPalette::Window), Rgb(0x007777FF));
}

void TestBattleWindow::stacking() {
    Battle b(allFour_, empty_);
    // Later controls lie above earlier ones: Qt paints siblings in list order.
    auto order = [](QWidget* parent) {
        QStringList names;
        for (QObject* o : parent->children())
            if (o->isWidgetType() && !o->objectName().isEmpty()) names << o->objectName();
        return names;
    };
    // Only the first entries are compared, so later widgets such as the sound problem line may
    // follow.
    const QStringList top = order(b.window);
    const QStringList expected = {
        "Image_Bg", "Panel_Game_QuizNumber", "Panel_Game_Player1", "Panel_Game_Player2", "Panel_Game_Player3",
        "Panel_Game_Player4", "Panel_Game_Quiz", "Panel_Game_Answer", "ProgressBar_TimerCount1",
        "ProgressBar_TimerCount2", "Panel_Ready", "Panel_GAMEOVER", "Panel_ShowDamage1", "Panel_ShowDamage2",
        "Panel_ShowDamage3", "Panel_ShowDamage4", "Panel_Dead1", "Panel_Dead2", "Panel_Dead3", "Panel_Dead4"};
    QCOMPARE(top.mid(0, expected.size()), expected);
    // The title strip, a windowed control, lies above the bar and the labels.
    QCOMPARE(order(b.control("Panel_Game_Player2")).last(), QStringLiteral("Panel_Game_Player2_"));
    // The marks lie above the answer lines they mark.
    const QStringList answers = order(b.control("Panel_Game_Answer"));
    QVERIFY(answers.indexOf("Image_Incorrect1") > answers.indexOf("Label_Game_Answer5"));
    QVERIFY(answers.indexOf("Image_Correct") > answers.indexOf("Label_Game_Answer5"));
}

void TestBattleWindow::absentPlayersHidden() {
    TGameSettings settings;
    // Entries 1 and 3 are zero-based, so the hidden panels are Player2 and Player4.
    settings.Player[1].Entry = false;
    settings.Player[3].Entry = false;
    Battle b(settings, empty_);
    QVERIFY(!b.control("Panel_Game_Player1")->isHidden());
    QVERIFY(b.control("Panel_Game_Player2")->isHidden());
    QVERIFY(!b.control("Panel_Game_Player3")->isHidden());
    QVERIFY(b.control("Panel_Game_Player4")->isHidden());
    // The title strip inside is found by its own name, not mistaken for the panel.
    QVERIFY(!b.control("Panel_Game_Player2_")->isHidden());
    QCOMPARE(b.engine().EntryCount, 2);
}

void TestBattleWindow::timerMaxima() {
    TGameSettings settings;
    settings.AnswerTime = 7;
    Battle b(settings, empty_);
    // AnswerTime is in seconds and the maximum in milliseconds: 7 gives 7000.
    QCOMPARE(b.control<QProgressBar>("ProgressBar_TimerCount1")->maximum(), 7000);
    QCOMPARE(b.control<QProgressBar>("ProgressBar_TimerCount2")->maximum(), 7000);
    QCOMPARE(b.control<QProgressBar>("ProgressBar_TimerCount1")->orientation(), Qt::Vertical);
    QVERIFY(!b.control<QProgressBar>("ProgressBar_TimerCount2")->isTextVisible());
}

// The lengths fit vitality × 111 / 1000 rounded down: 299 and 300 both give 33, 800 gives 88 and
// 600 gives 66. Below 300 the bar is red, from 300 it is blue. A loss shows yellow beyond the
// remaining vitality, and a gain shows aqua up to the new value.
void TestBattleWindow::vitalityBars_data() {
    QTest::addColumn<int>("vitality");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("applied");   // vitality drawn after the pending part; -1: none
    QTest::addColumn<bool>("exposed");  // the system asks for a repaint at the end
    QTest::addColumn<Runs>("runs");
    const QColor blue(0, 0, 255), red(255, 0, 0), yellow(255, 255, 0), aqua(0, 255, 255);
    const QColor none = Qt::transparent;
    QTest::newRow("299 red") << 299 << 0 << -1 << false << Runs{{33, red}, {78, none}};
    QTest::newRow("300 blue") << 300 << 0 << -1 << false << Runs{{33, blue}, {78, none}};
    QTest::newRow("1000 full") << 1000 << 0 << -1 << false << Runs{{111, blue}};
    QTest::newRow("pending 0 draws nothing") << 500 << 0 << -1 << false << Runs{{55, blue}, {56, none}};
    QTest::newRow("loss 200 of 1000") << 1000 << 200 << -1 << false << Runs{{88, blue}, {23, yellow}};
    QTest::newRow("gain 100 at 500") << 500 << -100 << -1 << false << Runs{{55, blue}, {11, aqua}, {45, none}};
    QTest::newRow("loss applied keeps yellow") << 1000 << 200 << 800 << false << Runs{{88, blue}, {23, yellow}};
    QTest::newRow("gain applied covers aqua") << 500 << -100 << 600 << false << Runs{{66, blue}, {45, none}};
    QTest::newRow("repaint shows vitality alone") << 1000 << 200 << 800 << true << Runs{{88, blue}, {23, none}};
    QTest::newRow("repaint below 300") << 400 << 200 << 200 << true << Runs{{22, red}, {89, none}};
}

void TestBattleWindow::vitalityBars() {
    QFETCH(int, vitality);
    QFETCH(int, pending);
    QFETCH(int, applied);
    QFETCH(bool, exposed);
    QFETCH(Runs, runs);
    Battle b(allFour_, empty_);
    BattleEngine& e = b.engine();
    // Index 1 is the second player, drawn in PaintBox_Vitality2.
    e.Player[1].Vitality = static_cast<int16_t>(vitality);
    e.PaintVitality(1);
    e.Player[1].Pending = static_cast<int16_t>(pending);
    e.PaintPending(1);
    // Vitality is painted, then the pending part, then, where given, the vitality after the
    // pending part is applied.
    if (applied >= 0) {
        e.Player[1].Vitality = static_cast<int16_t>(applied);
        e.PaintVitality(1);
    }
    // A full repaint draws from the current state, where the pending part no longer shows: 800
    // leaves 88 blue and the rest empty.
    if (exposed) {
        QVERIFY(QTest::qWaitForWindowExposed(b.window));
        QExposeEvent expose(QRegion(b.window->rect()));
        QCoreApplication::sendEvent(b.window->windowHandle(), &expose);
    }
    const QImage canvas = b.control<TPaintBox>("PaintBox_Vitality2")->Canvas();
    QCOMPARE(canvas.size(), QSize(111, 7));
    int x = 0;
    for (const auto& [length, colour] : runs) {
        for (int end = x + length; x < end; ++x) {
            for (int y = 0; y < canvas.height(); ++y) {
                QVERIFY2(canvas.pixelColor(x, y) == colour,
                         qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                        .arg(x).arg(y)
                                        .arg(canvas.pixelColor(x, y).name(QColor::HexArgb),
                                             colour.name(QColor::HexArgb))));
            }
        }
    }
    // The runs must cover the box's whole width.
    QCOMPARE(x, 111);
    // Other players' boxes are not touched.
    QCOMPARE(b.control<TPaintBox>("PaintBox_Vitality1")->Canvas().pixelColor(0, 0), QColor(Qt::transparent));
}

void TestBattleWindow::rematchWipesBars() {
    Battle b(allFour_, empty_);
    BattleEngine& e = b.engine();
    for (int i = 0; i < 4; ++i) {
        e.Player[i].Vitality = 250;
        e.PaintVitality(i);
    }
    // Puts the rules in the wait for a rematch; key 32, the space bar, starts it.
    e.Tag = AnswerState::RestartWait;
    e.FormKeyPress(32);
    for (int n = 1; n <= 4; ++n) {
        auto* box = b.control<TPaintBox>(qPrintable(QStringLiteral("PaintBox_Vitality%1").arg(n)));
        const QColor face = box->palette().color(QPalette::Button);
        // Row 3 lies inside the 7-pixel-high box; each bar must be wiped to the button face across
        // its width.
        for (int x = 0; x < 111; ++x) QCOMPARE(box->Canvas().pixelColor(x, 3), face);
    }
}

void TestBattleWindow::screenOperations() {
    Battle b(allFour_, empty_);
    IBattleScreen& s = b.host->Screen();
    auto* answer = b.control<QLabel>("Label_Game_Answer3");
    // AnswerLine(2) is the third answer line, Label_Game_Answer3.
    s.SetFontColor(AnswerLine(2), Colour::PinchVitality);
    QCOMPARE(answer->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    s.SetFontColor(AnswerLine(2), Colour::Player4Answer);
    QCOMPARE(answer->palette().color(QPalette::WindowText), QColor(0xAA, 0xAA, 0x22));
    s.SetFontColor(AnswerLine(2), Colour::WindowText);
    QCOMPARE(answer->palette().color(QPalette::WindowText), b.window->palette().color(QPalette::WindowText));

    // Points become pixels at four thirds: 24 gives 32, 48 gives 64. Label_Ready keeps its own 16
    // pixels.
    s.SetFontPointSize(ReadyPanel, 24);
    QCOMPARE(b.control("Panel_Ready")->font().pixelSize(), 32);
    QCOMPARE(b.control("Label_Ready")->font().pixelSize(), 16);   // its own height stays
    s.SetFontPointSize(ReadyPanel, 48);
    QCOMPARE(b.control("Panel_Ready")->font().pixelSize(), 64);

    // SetTop moves only the top; the left of 16 stays.
    s.SetTop(CorrectMark, 3 * 24 + 5);
    QCOMPARE(b.control("Image_Correct")->pos(), QPoint(16, 77));
    s.SetTop(PlayerPanel(2), 290);
    QCOMPARE(b.control("Panel_Game_Player3")->pos(), QPoint(320, 290));

    auto* bar = b.control<QProgressBar>("ProgressBar_TimerCount1");
    s.SetProgressPosition(TimerBar(0), 4321);
    QCOMPARE(bar->value(), 4321);
    // A negative position ends at 0, the bar's minimum.
    s.SetProgressPosition(TimerBar(0), -50);
    QCOMPARE(bar->value(), 0);

    s.SetCaption(GameOverPanel, "時 間 切 れ");
    QCOMPARE(b.control<QLabel>("Panel_GAMEOVER")->text(), QStringLiteral("時 間 切 れ"));
    s.SetWindowCaption("エラー：gamemode異常値");
    QCOMPARE(b.window->windowTitle(), QStringLiteral("エラー：gamemode異常値"));
}

void TestBattleWindow::colours_data() {
    QTest::addColumn<int>("colour");
    // An invalid colour means the window's palette entry, picked in colours.
    QTest::addColumn<QColor>("expected");   // invalid: the window's own palette entry
    QTest::newRow("window text") << int(Colour::WindowText) << QColor();
    QTest::newRow("button face") << int(Colour::ButtonFace) << QColor();
    QTest::newRow("sitting out") << int(Colour::SitOutText) << QColor(0x00, 0x00, 0x00);
    QTest::newRow("vitality") << int(Colour::Vitality) << QColor(0x00, 0x00, 0xFF);
    QTest::newRow("pinch") << int(Colour::PinchVitality) << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("pending loss") << int(Colour::PendingLoss) << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("pending gain") << int(Colour::PendingGain) << QColor(0x00, 0xFF, 0xFF);
    QTest::newRow("damage") << int(Colour::Damage) << QColor(0xCC, 0x22, 0x22);
    QTest::newRow("cure") << int(Colour::Cure) << QColor(0x22, 0x22, 0xCC);
    QTest::newRow("player 1 blue") << int(Colour::Player1Answer) << QColor(0x22, 0x22, 0xAA);
    QTest::newRow("player 2 red") << int(Colour::Player2Answer) << QColor(0xAA, 0x22, 0x22);
    QTest::newRow("player 3 green") << int(Colour::Player3Answer) << QColor(0x22, 0xAA, 0x22);
    QTest::newRow("player 4 dark yellow") << int(Colour::Player4Answer) << QColor(0xAA, 0xAA, 0x22);
}

void TestBattleWindow::colours() {
    QFETCH(int, colour);
    QFETCH(QColor, expected);
    Battle b(allFour_, empty_);
    b.host->Screen().SetFontColor(DamagePanel(1), Colour(colour));
    const QColor shown = b.control("Panel_ShowDamage2")->palette().color(QPalette::WindowText);
    if (expected.isValid()) {
        QCOMPARE(shown, expected);
    } else {
        // WindowText comes from the palette's WindowText role, and ButtonFace from its Button
        // role.
        QCOMPARE(shown, b.window->palette().color(colour == int(Colour::WindowText) ? QPalette::WindowText
                                                                                    : QPalette::Button));
    }
    // ToQColor must give the same colour that was applied.
    QCOMPARE(QtBattleScreen::ToQColor(Colour(colour), b.window->palette()), shown);
}

void TestBattleWindow::unknownControlThrows() {
    Battle b(allFour_, empty_);
    IBattleScreen& s = b.host->Screen();
    // Index 5 lies past the fifth answer line, index 4 past the fourth player and -1 below the
    // first; kind 99 is no kind. Each throws logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetCaption(AnswerLine(5), "x"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetVisible(PlayerPanel(4), false));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.FillBox(VitalityBox(-1), 0, 10, Colour::PinchVitality));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetVisible(Control{static_cast<ControlKind>(99)}, false));
    // A control that cannot do what is asked is as wrong as a missing one.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetProgressMaximum(ComboLabel(0), 10));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.FillBox(ReadyPanel, 0, 10, Colour::PinchVitality));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetCaption(TimerBar(0), "x"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.SetFontColor(ComboLabel(0), static_cast<Colour>(99)));
}

// Each kana row expects the same player as the Latin key that shares its key on a Japanese
// keyboard: a and チ give player 0, G and キ player 1, ; and リ player 2. Players are numbered from
// 0.
void TestBattleWindow::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("player");   // who answered; -1: nobody
    QTest::newRow("a") << int(Qt::Key_A) << QStringLiteral("a") << false << 0;
    QTest::newRow("A shifted") << int(Qt::Key_A) << QStringLiteral("A") << false << 0;
    QTest::newRow("kana chi") << int(Qt::Key_unknown) << QString(QChar(0xFF81)) << false << 0;
    QTest::newRow("G") << int(Qt::Key_G) << QStringLiteral("G") << false << 1;
    QTest::newRow("kana ki") << int(Qt::Key_unknown) << QString(QChar(0xFF77)) << false << 1;
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << QStringLiteral(";") << false << 2;
    QTest::newRow("kana ri") << int(Qt::Key_unknown) << QString(QChar(0xFF98)) << false << 2;
    QTest::newRow("digit 5") << int(Qt::Key_5) << QStringLiteral("5") << false << 3;
    // Kana lock on X11 types full-width katakana.
    QTest::newRow("kana lock chi") << int(Qt::Key_unknown) << QStringLiteral("チ") << false << 0;
    QTest::newRow("kana lock n") << int(Qt::Key_unknown) << QStringLiteral("ン") << false << 1;
    QTest::newRow("kana lock re") << int(Qt::Key_unknown) << QStringLiteral("レ") << false << 2;
    QTest::newRow("kana lock nu (digit 1) is no key") << int(Qt::Key_unknown) << QStringLiteral("ヌ") << false << -1;
    QTest::newRow("held key repeats nothing") << int(Qt::Key_A) << QStringLiteral("a") << true << -1;
    QTest::newRow("x is no key") << int(Qt::Key_X) << QStringLiteral("x") << false << -1;
    QTest::newRow("hiragana is no key") << int(Qt::Key_unknown) << QStringLiteral("ち") << false << -1;
    QTest::newRow("full-width A is no key") << int(Qt::Key_unknown) << QString(QChar(0xFF21)) << false << -1;
}

void TestBattleWindow::keys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, autoRepeat);
    QFETCH(int, player);
    Battle b(allFour_, questions_);
    // Input is read only while answering, which the Countdown phase provides.
    QVERIFY(b.stepTo(Phase::Countdown));
    QCOMPARE(b.engine().Tag, AnswerState::Answering);
    // The event carries the typed text and the repeat flag, which the window uses along with the
    // key code.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(b.window, &press);
    // Only the expected player's answer count becomes 1; with -1, nobody answers.
    for (int i = 0; i < 4; ++i) QCOMPARE(b.engine().Player[i].AnswerCount, i == player ? 1 : 0);
}

void TestBattleWindow::closing_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("close box") << false;
}

void TestBattleWindow::closing() {
    QFETCH(bool, byEscape);
    Battle b(allFour_, questions_);
    QVERIFY(b.stepTo(Phase::Countdown));
    QSignalSpy closed(b.window.data(), &TForm_Game::battleClosed);
    bool tickingAtClose = true;
    QtBattleHost* host = b.host;
    connect(b.window.data(), &TForm_Game::battleClosed, this,
            [&] { tickingAtClose = host->TickTimer().isActive(); });
    // Far past the last tick, so any tick run during the close would step the rules.
    b.clock.now = 100000;   // a tick would be due
    if (byEscape) {
        QTest::keyClick(b.window, Qt::Key_Escape);
        QCOMPARE(closed.count(), 0);   // the close waits for the key press to be handled
    } else {
        // Closing twice must still announce the close only once.
        b.window->close();
        b.window->close();
    }
    // The window is deleted later through the event loop; the guarded pointer becomes null once it
    // is gone.
    QTRY_VERIFY(b.window.isNull());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!tickingAtClose);
}

void TestBattleWindow::messageStopsTicks() {
    Battle b(allFour_, empty_);
    QVERIFY(b.host->TickTimer().isActive());
    ModalProbe probe;
    probe.arm(b.host);
    // The call blocks in a modal box until the probe accepts it.
    b.host->Screen().ShowMessage("問題ファイルを読み込めなくなりました。");
    QCOMPARE(probe.title, QStringLiteral("Drubo for Win"));
    QCOMPARE(probe.text, QStringLiteral("問題ファイルを読み込めなくなりました。"));
    QCOMPARE(probe.icon, QMessageBox::NoIcon);
    QCOMPARE(probe.buttons, 1);
    QVERIFY(!probe.ticking);
    // After the box, ticking resumes.
    QVERIFY(b.host->TickTimer().isActive());
}

void TestBattleWindow::errorsAreShownAndBattleGoesOn() {
    Battle b(allFour_, empty_);
    QSignalSpy closed(b.window.data(), &TForm_Game::battleClosed);
    // Round setup writes to the ready panel; without it the step fails.
    delete b.control("Panel_Ready");
    b.clock.now = 1000;
    ModalProbe first;
    first.arm(b.host);
    // Each tick needs the clock more than 50 ms past the last one, hence 1000 and then 2000.
    b.host->OnTickTimer();
    QCOMPARE(first.title, QStringLiteral("Drubo for Win"));
    QCOMPARE(first.icon, QMessageBox::Critical);
    QVERIFY2(first.text.contains(QLatin1String("Panel_Ready")), qPrintable(first.text));
    QVERIFY(!first.ticking);
    QVERIFY(b.window);
    // The message names the missing control, and the timer is stopped only while the box is up.
    QVERIFY(b.host->TickTimer().isActive());   // one failure: the battle goes on

    b.clock.now = 2000;
    ModalProbe second;
    second.arm(b.host);
    b.host->OnTickTimer();
    QCOMPARE(second.icon, QMessageBox::Critical);
    QVERIFY(!b.host->TickTimer().isActive());   // the same failure again: no flood of boxes

    // Escape still closes the window after the timer has stopped for good.
    QTest::keyClick(b.window, Qt::Key_Escape);
    QTRY_VERIFY(b.window.isNull());
    QCOMPARE(closed.count(), 1);
}

void TestBattleWindow::lostQuestionFileClosesAfterMessage() {
    QuizSlots lost = questions_;
    // A path that does not exist, while the slot still claims to be loaded.
    lost.Slots[0].FileName = dir_.filePath(QStringLiteral("deleted.txt")).toStdString();
    Battle b(allFour_, lost);
    // The question start is reached before the file is read.
    QVERIFY(b.stepTo(Phase::QuestionStart));
    QSignalSpy closed(b.window.data(), &TForm_Game::battleClosed);
    ModalProbe probe;
    probe.arm(b.host);
    b.clock.now = 1000;
    b.host->OnTickTimer();   // the question draw finds nothing left to read
    QCOMPARE(probe.title, QStringLiteral("Drubo for Win"));
    QVERIFY(!probe.text.isEmpty());
    QVERIFY(!probe.ticking);
    // The close is deferred until the tick returns, so the window still exists here.
    QVERIFY(b.window);   // still there while the tick that asked to close returns
    QVERIFY(!b.host->TickTimer().isActive());
    QTRY_VERIFY(b.window.isNull());
    QCOMPARE(closed.count(), 1);
}

void TestBattleWindow::soundProblemToldOnce() {
    Battle b(allFour_, empty_);
    auto* sound = b.window->findChild<QtSoundPlayer*>();
    QVERIFY(sound);
    // A problem found when the player was built takes the place of the first emitted text.
    const QString before = sound->problem();
    emit sound->problemFound(QStringLiteral("first"));
    emit sound->problemFound(QStringLiteral("second"));
    // Two emissions leave one line, whose text shows the first problem only.
    const QList<QLabel*> lines = b.window->findChildren<QLabel*>(QStringLiteral("Label_SoundProblem"));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first()->isVisible());
    // Top left, over the flame background, above every other control.
    QCOMPARE(lines.first()->geometry(), QRect(4, 2, 192, 38));
    QCOMPARE(lines.first()->font().pixelSize(), 12);
    QVERIFY(lines.first()->wordWrap());
    QCOMPARE(lines.first()->textFormat(), Qt::PlainText);
    QCOMPARE(lines.first()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QWidget* topmost = nullptr;
    // Children are painted in list order, so the last widget child is the topmost.
    for (QObject* o : b.window->children())
        if (o->isWidgetType()) topmost = static_cast<QWidget*>(o);
    QCOMPARE(topmost, lines.first());
    QVERIFY(lines.first()->text().endsWith(before.isEmpty() ? QStringLiteral("first") : before));
    // The sound problem is shown in the window and never as a message box.
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<QMessageBox*>(top) || !top->isVisible());
}

void TestBattleWindow::ticksFollowTheClock() {
    Battle b(allFour_, questions_);
    BattleEngine& e = b.engine();
    uint32_t observed = 0;
    int ticks = 0;
    // Called with the start time of each tick that runs, and not for ticks that are skipped.
    b.host->SetTickObserver([&](uint32_t start) {
        observed = start;
        ++ticks;
    });
    b.clock.now = 5000;
    b.host->OnTickTimer();   // round setup
    QCOMPARE(ticks, 1);
    QCOMPARE(observed, 5000u);
    QCOMPARE(e.Parameter.gamemode, Phase::ReadyWait);
    // The next tick is due 51 ms after this one began, not 51 ms after the step ended.
    QVERIFY(b.host->TickTimer().remainingTime() > 40 && b.host->TickTimer().remainingTime() <= 51);
    b.clock.now = 5050;
    b.host->OnTickTimer();   // not yet: 50 ms is not more than 50
    QCOMPARE(ticks, 1);
    // A tick that is not yet due re-arms the timer for the remaining millisecond.
    QVERIFY(b.host->TickTimer().remainingTime() >= 0 && b.host->TickTimer().remainingTime() <= 1);
    b.clock.now = 5051;
    b.host->OnTickTimer();
    QCOMPARE(ticks, 2);
    // The clock wraps around: still a tick 51 ms after the last.
    e.LastTickTime = 0xFFFFFFF0u;
    // 0xFFFFFFF0 + 50 wraps to 0x22. Unsigned subtraction still gives 0x22 − 0xFFFFFFF0 = 50, so
    // no tick runs until 51.
    b.clock.now = 0xFFFFFFF0u + 50;
    b.host->OnTickTimer();
    QCOMPARE(ticks, 2);
    b.clock.now = 0xFFFFFFF0u + 51;
    b.host->OnTickTimer();
    QCOMPARE(ticks, 3);
}

void TestBattleWindow::textSeenWhole_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");   // 0: the layout's font
    QTest::addColumn<int>("drawn");
    // Rows are tagged with control and text; points 0 keeps the layout's font, and drawn is one of
    // the Drawn values.
    auto row = [](const char* control, const char* text, int drawn, int points = 0) {
        QTest::addRow("%s %s", control, text) << QString::fromLatin1(control) << QString::fromUtf8(text) << points
                                              << drawn;
    };
    for (const char* combo : {"0連", "1連", "10連", "100連"}) row("Label_Combo1", combo, AsLaidOut);
    // The largest count: wider than the panel leaves room for.
    row("Label_Combo1", "32767連", Condensed);
    for (const char* rate : {"---％", "0％", "66％", "100％"}) row("Label_CorrectRate4", rate, AsLaidOut);
    row("Label_Game_Player2_1", "連続正解数", AsLaidOut);
    row("Label_Game_Player2_2", "正答率", AsLaidOut);
    row("Label_Game_Player2_3", "：", AsLaidOut);
    // A plain label would cut the top row of pixels off "リ".
    row("Label_Ready", "スペースorリターンで再戦   ESCで戦域離脱", FullSize);
    row("Panel_Game_Player1_", "Player1", Smaller);
    row("Panel_Game_Player2_", "Player2", Smaller);
    row("Panel_Game_Player3_", "Player3", Smaller);
    row("Panel_Game_Player4_", "Player4", Smaller);
    row("Panel_GAMEOVER", "時 間 切 れ", Smaller);
    row("Panel_GAMEOVER", "全  滅", Smaller);
    row("Panel_Game_QuizNumber", "第1問", AsLaidOut);
    // The largest 16-bit question number must still fit as laid out.
    row("Panel_Game_QuizNumber", "第65535問", AsLaidOut);
    // Twenty full-width characters: 40 bytes, a full row.
    row("Label_Game_Quiz1", "東西南北春夏秋冬上下左右前後内外天地日月", Condensed);
    row("Label_Game_Quiz2", "あいうえおかきくけこさしすせそたちつてと", AsLaidOut);
    // Twenty-one: the third row can take 42 bytes.
    row("Label_Game_Quiz3", "東西南北春夏秋冬上下左右前後内外天地日月星", Condensed);
    row("Label_Game_Quiz1", "Quiz: gjpqy 問題？", Whole);
    row("Label_Game_Answer1", "１：富士山", AsLaidOut);
    row("Label_Game_Answer5", "５：東西南北春夏秋冬上下左右前後内外天地日月", Condensed);
    row("Label_Game_Answer3", "３：ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊ", Condensed);
    row("Panel_Ready", "Ready?", AsLaidOut);
    row("Panel_Ready", "それまで！", AsLaidOut);
    row("Panel_Ready", "勝負あった！", AsLaidOut);
    // At 24 points, 32 pixels, the sentence no longer fits as laid out and only has to be seen
    // whole.
    row("Panel_Ready", "そして誰もいなくなった．．．", Whole, 24);
    row("Panel_ShowDamage2", "1000 Damage", Whole);
    row("Panel_ShowDamage2", "12 Cure", Whole);
    row("Panel_ShowDamage2", "休戦中", Whole);
    row("Panel_Dead3", "病 死", Whole);
    row("Panel_Dead3", "99勝", Whole);
}

void TestBattleWindow::textSeenWhole() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(int, drawn);
    Battle b(allFour_, empty_);
    const QByteArray name = control.toLatin1();
    auto* label = b.control<TFitLabel>(name.constData());
    QVERIFY(label);
    const QRect layout = label->geometry();
    // Only what the player would see around it: the ready panel covers the
    // question and answers until a round starts.
    if (!control.contains(QLatin1String("Ready"))) b.control("Panel_Ready")->hide();
    // Shows the label and its parents up to the window, including controls that are hidden by
    // default, such as the game over and damage panels.
    for (QWidget* w = label; w != b.window; w = w->parentWidget()) w->show();
    // Labels the rules write are written through the screen; the layout's
    // own captions the way the screen writes a fitted label.
    if (const auto rulesControl = RulesControl(control)) {
        if (points) b.host->Screen().SetFontPointSize(*rulesControl, points);
        b.host->Screen().SetCaption(*rulesControl, text.toStdString());
    } else {
        QVERIFY(!points);
        label->SetText(text);
    }
    QCOMPARE(label->text(), text);

    VerifySeenWhole(b.window, label);
    // A failure inside VerifySeenWhole returns only from the helper, so the test stops here.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(label->pos(), layout.topLeft());
    QCOMPARE(label->height(), layout.height());
    // Auto-size labels may widen, but all other labels keep their layout width.
    if (!label->Grows()) QCOMPARE(label->width(), layout.width());
    const QSizeF scale = label->TextScale();
    switch (drawn) {
    case AsLaidOut:
        QCOMPARE(scale, QSizeF(1, 1));
        // Drawn as laid out means pixel for pixel what a plain label of the same size draws.
        QVERIFY(AsDrawn(label) == AsPlainLabel(label));
        break;
    case FullSize: QCOMPARE(scale, QSizeF(1, 1)); break;
    case Condensed:
        QCOMPARE(scale.height(), 1.0);
        QVERIFY2(scale.width() < 1 && scale.width() > 0.5, qPrintable(QString::number(scale.width())));
        break;
    case Smaller:
        QVERIFY2(scale.height() < 1 && scale.height() > 0.6, qPrintable(QString::number(scale.height())));
        QVERIFY(scale.width() <= scale.height());
        break;
    default: break;
    }
}

// Rows take 40 bytes, the third up to 42, and a double-byte character is never split. With 39
// single bytes and then 40 kanji, row 1 stops at 39 bytes, row 2 takes 20 kanji, and row 3 takes
// 20 kanji plus "b", which is 41 bytes.
void TestBattleWindow::questionRowsKeepEveryByte_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    const QByteArray kanji("\x93\x8c");   // 東
    QTest::newRow("120 single bytes of 130") << QByteArray(130, 'a') << QByteArray(120, 'a');
    QTest::newRow("60 double bytes") << kanji.repeated(60) << kanji.repeated(60);
    QTest::newRow("a character across the end of row 1")
        << QByteArray(39, 'a') + kanji.repeated(40) + "b" << QByteArray(39, 'a') + kanji.repeated(40) + "b";
    // Row 1 ends early and row 2 too: row 3 takes 42 bytes, the last
    // character whole although its second byte is the 121st.
    QTest::newRow("the 120th byte opens a character")
        << "a" + kanji.repeated(60) << "a" + kanji.repeated(60);
    // Row 3 stops at 42 bytes, so five kanji are not shown.
    QTest::newRow("and more follows") << "a" + kanji.repeated(65) << "a" + kanji.repeated(60);
    QTest::newRow("a character across the end of row 2")
        << QByteArray(40, 'a') + QByteArray(39, 'b') + kanji.repeated(25)
        << QByteArray(40, 'a') + QByteArray(39, 'b') + kanji.repeated(21);
}

void TestBattleWindow::questionRowsKeepEveryByte() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    Battle b(allFour_, questions_);
    QVERIFY(b.stepTo(Phase::Reveal));
    b.control("Panel_Ready")->hide();
    BattleEngine& e = b.engine();
    // The raw code page 932 bytes are set directly, bypassing the question file.
    e.QuizText = text.toStdString();
    e.ShowQuestion();
    QByteArray rows;
    for (const char* name : {"Label_Game_Quiz1", "Label_Game_Quiz2", "Label_Game_Quiz3"}) {
        auto* row = b.control<TFitLabel>(name);
        // Each row is converted back to code page 932, so that bytes, not characters, are counted
        // and joined.
        const auto bytes = Utf8ToCp932(row->text().toStdString());
        QVERIFY(bytes.has_value());
        QVERIFY2(bytes->size() <= 42, name);
        rows += QByteArray::fromStdString(*bytes);
        if (!row->text().isEmpty()) VerifySeenWhole(b.window, row);
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(rows, shown);
}

void TestBattleWindow::fileTextShownAsWritten() {
    const QuizSlots markup = OneFileSlots(dir_.filePath(QStringLiteral("markup.txt")),
                                          "タグの問題\r\n"
                                          "改行タグ<br>の意味は？\r\n"
                                          "<br>\r\n&lt;\r\n<b>太字</b>\r\na&b\r\n12 &amp; 34\r\n",
                                          1);
    Battle b(allFour_, markup);
    QVERIFY(b.stepTo(Phase::Countdown));
    b.control("Panel_Ready")->hide();
    // Every label without a picture uses plain text, so markup in a question file is shown
    // literally.
    for (auto* label : b.window->findChildren<QLabel*>())
        if (label->pixmap().isNull()) QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    auto* question = b.control<TFitLabel>("Label_Game_Quiz1");
    QCOMPARE(question->text(), QStringLiteral("改行タグ<br>の意味は？"));
    VerifySeenWhole(b.window, question);
    if (QTest::currentTestFailed()) return;
    QStringList answers;
    for (int n = 1; n <= 5; ++n) {
        auto* answer = b.control<TFitLabel>(qPrintable(QStringLiteral("Label_Game_Answer%1").arg(n)));
        // U+FF10 + n is the full-width digit n; mid(2) drops it and the colon.
        QVERIFY(answer->text().startsWith(QString(QChar(0xFF10 + n)) + QStringLiteral("：")));
        answers << answer->text().mid(2);
        VerifySeenWhole(b.window, answer);
        if (QTest::currentTestFailed()) return;
    }
    // Answers may be shown in any order, so both lists are sorted before comparing.
    answers.sort();
    QStringList written = {"<br>", "&lt;", "<b>太字</b>", "a&b", "12 &amp; 34"};
    written.sort();
    QCOMPARE(answers, written);
}

void TestBattleWindow::timerBarsMoveEveryTick() {
    TGameSettings settings;
    settings.AnswerTime = 10;
    Battle b(settings, questions_);
    QVERIFY(QTest::qWaitForWindowExposed(b.window));
    QVERIFY(b.stepTo(Phase::Countdown));
    QScreen* screen = b.window->screen();
    int moves = 0;
    QImage previous;
    for (int tick = 0; tick < 12; ++tick) {
        b.engine().Step();   // one countdown step: 50 ms less
        QCoreApplication::processEvents();
        for (const char* name : {"ProgressBar_TimerCount1", "ProgressBar_TimerCount2"}) {
            auto* bar = b.control<QProgressBar>(name);
            // What the window shows now, against what the bar draws for its
            // value; inside its rounded border, where the flames show through.
            const QRect onWindow(bar->mapTo(b.window, QPoint(0, 0)), bar->size());
            // The two-pixel rounded border is left out, because the flames behind it show through.
            const QRect inside = bar->rect().adjusted(2, 2, -2, -2);
            // A grab of the screen shows whether each repaint reached the window, not just the
            // widget's own drawing.
            const QImage shown = screen->grabWindow(b.window->winId(), onWindow.x(), onWindow.y(), onWindow.width(),
                                                    onWindow.height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32)
                                     .copy(inside);
            const QImage current = bar->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(inside);
            QVERIFY2(shown == current, qPrintable(QStringLiteral("%1 at %2 of %3 not shown")
                                                      .arg(QLatin1String(name))
                                                      .arg(bar->value())
                                                      .arg(bar->maximum())));
        }
        // The bar itself moves on.
        const QImage drawn = b.control<QProgressBar>("ProgressBar_TimerCount1")->grab().toImage();
        if (!previous.isNull() && drawn != previous) ++moves;
        previous = drawn;
    }
    // 136 pixels for 10 s: about two pixels every three ticks.
    QVERIFY2(moves >= 6, qPrintable(QStringLiteral("%1 moves").arg(moves)));
}

void TestBattleWindow::battlesStartedTogetherDrawApart() {
    Battle first(allFour_, questions_);
    Battle second(allFour_, questions_);
    // Eight draws are recorded from each engine, each as the question plus its answers in the
    // order given.
    auto draws = [](BattleEngine& e) {
        QStringList seen;
        for (int n = 0; n < 8; ++n) {
            e.DrawQuestion();
            QString line = QString::fromStdString(Cp932ToUtf8(e.QuizText));
            for (const std::string& answer : e.AnswerText) line += u'|' + QString::fromStdString(Cp932ToUtf8(answer));
            seen << line;
        }
        return seen;
    };
    // Two battles built back to back must not repeat the same sequence of draws.
    QVERIFY(draws(first.engine()) != draws(second.engine()));
}

int main(int argc, char** argv) {
    // Widgets need a QApplication, which must exist before any window is made.
    QApplication app(argc, argv);
    // Registers the compiled-in images and sounds the window loads.
    Q_INIT_RESOURCE(assets);
    // The faces the program uses, so that text is measured as players see it.
    InstallFontSubstitutions();
    TestBattleWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_battle.moc"
