/*
 * Qt Test cases for the settings controls of TForm_Main. Each case builds a fresh form and finds
 * widgets by object name through Control<> or through the form's accessors, then checks that the
 * widgets and the TGameSettings returned by Settings() agree. Several settings have two controls:
 * an outline button or box and a page button or box for entry and rules, and an up-down paired
 * with a track bar for level and answer time. Each pair is driven from one side and checked on the
 * other, including clamping at the range ends and the absence of echo signals. The _data slots
 * give one row per player, per pair or per key.
 */
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <QTabWidget>

#include "MainTestSupport.h"
#include "TForm_Title.h"
#include "TUpDown.h"

namespace {

// Puts n into the %1 placeholder, so Name("Button_FileUsed%1", 0) gives "Button_FileUsed0".
QString Name(const char* pattern, int n) { return QString::fromUtf8(pattern).arg(n); }

// Reads the pixel size of the font that QFontInfo resolves for the widget, so the checks see the
// size the font matched to and not only the size that was requested.
int Px(QWidget* w) { return QFontInfo(w->font()).pixelSize(); }

// Clicks an arrow of an up-down n times, as a player would.
void ClickArrow(TUpDown* upDown, bool up, int n) {
    // The range limit is left to the up-down itself. The level and timer tests expect clicks past
    // an end to change nothing.
    for (int i = 0; i < n; ++i) QTest::mouseClick(up ? upDown->upButton() : upDown->downButton(), Qt::LeftButton);
}

}  // namespace

// QtTest runs each private slot as one test case, and a slot named X_data supplies the rows for X.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsAgreeWithControls();
    void entryButtonsToggleBothWays_data();
    void entryButtonsToggleBothWays();
    void levelFromUpDown_data();
    void levelFromUpDown();
    void levelFromTrackBar_data();
    void levelFromTrackBar();
    void answerTimeBothWays_data();
    void answerTimeBothWays();
    void ruleBoxPairs_data();
    void ruleBoxPairs();
    void returnPressesFocusedButton_data();
    void returnPressesFocusedButton();
    void showAnswerBox();
};

// The answer ring choice sits on the rules page below the other rules,
// overlaps none of them, shows its whole text and drives ShowAnswer.
void TestSettings::showAnswerBox() {
    TForm_Main w;
    // The form is shown first so that layout has set real geometry before the overlap and size
    // checks.
    w.show();
    auto* box = Control<QCheckBox>(w, "CheckBox_ShowAnswer");
    auto* page = Control<QWidget>(w, "TabSheet_Rule");
    QCOMPARE(box->parentWidget(), page);
    // Only direct children of the page are compared, because geometry() is in parent coordinates
    // and nested widgets would be in other coordinates.
    for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != box) QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
    // The box's geometry is relative to the page, so the page's own rectangle starts at the
    // origin.
    QVERIFY(QRect(QPoint(0, 0), page->size()).contains(box->geometry()));
    // A size hint no wider than the box means its text is not clipped.
    QVERIFY(box->sizeHint().width() <= box->width());
    // The box starts checked, so the first click must clear ShowAnswer and the second must set it
    // again.
    box->click();
    QVERIFY(!w.Settings().ShowAnswer);
    box->click();
    QVERIFY(w.Settings().ShowAnswer);
}

void TestSettings::defaultsAgreeWithControls() {
    TForm_Main w;
    const TGameSettings& s = w.Settings();
    // The defaults are checked for all four players: level 3 in the range 1 to 5 on both the track
    // bar and the up-down, and a label that matches.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(s.Player[i].Entry);
        QCOMPARE(s.Player[i].Level, int16_t(3));
        QCOMPARE(w.PlayerLevelBar(i)->value(), 3);
        QCOMPARE(w.PlayerLevelBar(i)->minimum(), 1);
        QCOMPARE(w.PlayerLevelBar(i)->maximum(), 5);
        QCOMPARE(w.PlayerLevelBar(i)->pageStep(), 1);
        QCOMPARE(w.PlayerLevelBar(i)->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(w.PlayerLevelBar(i)->tickInterval(), 1);
        auto* ud = Control<TUpDown>(w, qPrintable(Name("UpDown_Outline_Level%1", i + 1)));
        QCOMPARE(ud->position(), 3);
        QCOMPARE(ud->minimum(), 1);
        QCOMPARE(ud->maximum(), 5);
        QCOMPARE(w.OutlineLevelLabel(i)->text(), QStringLiteral("Lv3"));
    }
    // The answer time starts at 10 in the range 1 to 20, and the track bar and the timer up-down
    // agree on it.
    QCOMPARE(s.AnswerTime, int16_t(10));
    auto* bar = Control<QSlider>(w, "TrackBar_Rule1");
    QCOMPARE(bar->value(), 10);
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(bar->tickInterval(), 1);
    auto* timer = Control<TUpDown>(w, "UpDown_Outline_GameTimer");
    QCOMPARE(timer->position(), 10);
    QCOMPARE(timer->minimum(), 1);
    QCOMPARE(timer->maximum(), 20);
    QVERIFY(!s.WrongDamage && !s.WrongSkip && !s.TimeoutDamage && !s.TimeoutSkip);
    // Every rule box starts off; the answer ring starts on.
    QVERIFY(s.ShowAnswer);
    for (QCheckBox* box : w.findChildren<QCheckBox*>())
        QCOMPARE(box->isChecked(), box->objectName() == QStringLiteral("CheckBox_ShowAnswer"));
    // The control table is filled by name, in its fixed order.
    for (int i = 0; i < 4; ++i) {
        // Player accessors are zero-based while their names count from 1, so index 0 maps to
        // "Button_Outline_Entry1". The file slot names use k itself, from 0 to 9.
        QCOMPARE(w.OutlineEntryButton(i)->objectName(), Name("Button_Outline_Entry%1", i + 1));
        QCOMPARE(w.OutlineLevelLabel(i)->objectName(), Name("Label_Outline_Level%1", i + 1));
        QCOMPARE(w.PlayerEntryButton(i)->objectName(), Name("Button_Player%1Entry", i + 1));
        QCOMPARE(w.PlayerLevelBar(i)->objectName(), Name("TrackBar_Player%1Level", i + 1));
    }
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(w.FileUsedButton(k)->objectName(), Name("Button_FileUsed%1", k));
        QCOMPARE(w.FileNameButton(k)->objectName(), Name("Button_FileName%1", k));
    }
}

// Each player gets two rows, one clicking the outline button and one clicking the player-page
// button, which makes eight rows.
void TestSettings::entryButtonsToggleBothWays_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("fromOutline");
    for (int p = 0; p < 4; ++p) {
        QTest::addRow("player %d outline", p + 1) << p << true;
        QTest::addRow("player %d player page", p + 1) << p << false;
    }
}

void TestSettings::entryButtonsToggleBothWays() {
    QFETCH(int, player);
    QFETCH(bool, fromOutline);
    TForm_Main w;
    QPushButton* outline = w.OutlineEntryButton(player);
    QPushButton* page = w.PlayerEntryButton(player);
    QPushButton* clicked = fromOutline ? outline : page;
    const QString playerCaption = QStringLiteral("Player%1").arg(player + 1);

    // Every player starts in, so the first click takes this player out. Both buttons then show the
    // same out caption at 13 px, and EntryCount goes from 4 to 3.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QVERIFY(!w.Settings().Player[player].Entry);
    QCOMPARE(page->text(), QStringLiteral("不参加"));
    QCOMPARE(Px(page), 13);
    QCOMPARE(outline->text(), QStringLiteral("不参加"));
    QCOMPARE(Px(outline), 13);
    QCOMPARE(w.Settings().EntryCount(), 3);

    // A second click on the same button puts the player back. For player index 1 the page button
    // reads "Player2", and the two buttons return to different sizes: 19 px on the page and 16 px
    // on the outline.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QVERIFY(w.Settings().Player[player].Entry);
    QCOMPARE(page->text(), playerCaption);
    QCOMPARE(Px(page), 19);
    QCOMPARE(outline->text(), QStringLiteral("参加"));
    QCOMPARE(Px(outline), 16);
    // Back to exactly the initial look: same face as well.
    QCOMPARE(page->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(outline->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(w.Settings().EntryCount(), 4);
}

// All rows start from the default level 3. Four up clicks would reach 7 and five down clicks would
// reach -2, but the expected levels are 5 and 1. One up click gives 4.
void TestSettings::levelFromUpDown_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("expected");
    for (int p = 0; p < 4; ++p) {
        QTest::addRow("player %d up to 5 and beyond", p + 1) << p << true << 4 << 5;
        QTest::addRow("player %d down to 1 and beyond", p + 1) << p << false << 5 << 1;
        QTest::addRow("player %d one up", p + 1) << p << true << 1 << 4;
    }
}

void TestSettings::levelFromUpDown() {
    QFETCH(int, player);
    QFETCH(bool, up);
    QFETCH(int, clicks);
    QFETCH(int, expected);
    TForm_Main w;
    auto* ud = Control<TUpDown>(w, qPrintable(Name("UpDown_Outline_Level%1", player + 1)));
    // The spy is attached before any click, so it counts every valueChanged signal the up-down
    // causes on the bar.
    QSignalSpy barChanges(w.PlayerLevelBar(player), &QSlider::valueChanged);
    ClickArrow(ud, up, clicks);
    QCOMPARE(ud->position(), expected);
    QCOMPARE(w.PlayerLevelBar(player)->value(), expected);
    QCOMPARE(int(w.Settings().Player[player].Level), expected);
    QCOMPARE(w.OutlineLevelLabel(player)->text(), QStringLiteral("Lv%1").arg(expected));
    // No wrap-around and no echo: the bar changed once per real step.
    QCOMPARE(barChanges.count(), qAbs(expected - 3));
    // Moving one player's level leaves the other three at the default of 3.
    for (int other = 0; other < 4; ++other)
        if (other != player) QCOMPARE(int(w.Settings().Player[other].Level), 3);
}

// setValue on a QSlider clamps to its range, so 9 becomes 5 and -2 becomes 1.
void TestSettings::levelFromTrackBar_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");
    for (int p = 0; p < 4; ++p) {
        QTest::addRow("player %d to 5", p + 1) << p << 5 << 5;
        QTest::addRow("player %d to 1", p + 1) << p << 1 << 1;
        QTest::addRow("player %d past 5", p + 1) << p << 9 << 5;
        QTest::addRow("player %d below 1", p + 1) << p << -2 << 1;
    }
}

void TestSettings::levelFromTrackBar() {
    QFETCH(int, player);
    QFETCH(int, set);
    QFETCH(int, expected);
    TForm_Main w;
    auto* ud = Control<TUpDown>(w, qPrintable(Name("UpDown_Outline_Level%1", player + 1)));
    // The value is set directly on the bar rather than by mouse, which tests that the up-down, the
    // settings and the label follow the bar.
    w.PlayerLevelBar(player)->setValue(set);
    QCOMPARE(ud->position(), expected);
    QCOMPARE(int(w.Settings().Player[player].Level), expected);
    QCOMPARE(w.OutlineLevelLabel(player)->text(), QStringLiteral("Lv%1").arg(expected));
    // A further click past the end keeps the end.
    ClickArrow(ud, expected == 5, 1);
    QCOMPARE(ud->position(), expected);
    QCOMPARE(w.PlayerLevelBar(player)->value(), expected);
    QCOMPARE(int(w.Settings().Player[player].Level), expected);
    // The keyboard moves the bar too, and the pair follows.
    w.PlayerLevelBar(player)->setFocus();
    // On the horizontal bar, Left lowers the value by one step and Right raises it, so 5 becomes 4
    // and 1 becomes 2.
    QTest::keyClick(w.PlayerLevelBar(player), expected == 5 ? Qt::Key_Left : Qt::Key_Right);
    const int moved = expected == 5 ? 4 : 2;
    QCOMPARE(ud->position(), moved);
    QCOMPARE(int(w.Settings().Player[player].Level), moved);
}

// Up-down rows click |target − 10| times from the default of 10. For example, 25 gives 15 up
// clicks that stop at 20, and -5 gives 15 down clicks that stop at 1. Track bar rows rely on
// setValue clamping.
void TestSettings::answerTimeBothWays_data() {
    QTest::addColumn<bool>("fromUpDown");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expected");
    QTest::newRow("up-down to 20 and beyond") << true << 25 << 20;
    QTest::newRow("up-down to 1 and beyond") << true << -5 << 1;
    QTest::newRow("up-down to 11") << true << 11 << 11;
    QTest::newRow("track bar to 20") << false << 20 << 20;
    QTest::newRow("track bar past 20") << false << 40 << 20;
    QTest::newRow("track bar to 1") << false << 1 << 1;
    QTest::newRow("track bar below 1") << false << 0 << 1;
}

void TestSettings::answerTimeBothWays() {
    QFETCH(bool, fromUpDown);
    QFETCH(int, target);
    QFETCH(int, expected);
    TForm_Main w;
    auto* ud = Control<TUpDown>(w, "UpDown_Outline_GameTimer");
    auto* bar = Control<QSlider>(w, "TrackBar_Rule1");
    // The arrow goes up only when the target is above the start of 10.
    if (fromUpDown)
        ClickArrow(ud, target > 10, qAbs(target - 10));
    else
        bar->setValue(target);
    QCOMPARE(ud->position(), expected);
    QCOMPARE(bar->value(), expected);
    QCOMPARE(int(w.Settings().AnswerTime), expected);
    // Both labels show the same number of seconds as the controls.
    QCOMPARE(Control<QLabel>(w, "Panel_Rule1")->text(), QStringLiteral("%1秒").arg(expected));
    QCOMPARE(Control<QLabel>(w, "Label_Outline_GameTimer")->text(), QStringLiteral("解答時間‥‥%1秒").arg(expected));
}

void TestSettings::ruleBoxPairs_data() {
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("flag");   // 0 WrongDamage, 1 WrongSkip, 2 TimeoutDamage, 3 TimeoutSkip
    QTest::addColumn<bool>("clickOutline");
    // Each row holds the outline box and the rule-page box that share one flag, in the flag order
    // given above.
    const char* pairs[4][2] = {{"CheckBox_Outline_Rule2_1", "CheckBox_Rule2_1"},
                               {"CheckBox_Outline_Rule2_2", "CheckBox_Rule2_2"},
                               {"CheckBox_Outline_Rule3_1", "CheckBox_Rule3_1"},
                               {"CheckBox_Outline_Rule3_2", "CheckBox_Rule3_2"}};
    // Each pair gets two rows, one starting from each side, which makes eight rows named after the
    // rule-page box.
    for (int f = 0; f < 4; ++f)
        for (bool clickOutline : {true, false})
            QTest::addRow("%s via %s", pairs[f][1], clickOutline ? "outline" : "rule page")
                << QString::fromUtf8(pairs[f][0]) << QString::fromUtf8(pairs[f][1]) << f << clickOutline;
}

void TestSettings::ruleBoxPairs() {
    QFETCH(QString, outline);
    QFETCH(QString, rule);
    QFETCH(int, flag);
    QFETCH(bool, clickOutline);
    TForm_Main w;
    w.show();
    auto* a = Control<QCheckBox>(w, qPrintable(outline));
    auto* b = Control<QCheckBox>(w, qPrintable(rule));
    // The flags are read fresh on each call, in the same order as the flag column, so
    // expected[flag] lines up with the right setting.
    auto flags = [&w] {
        const TGameSettings& s = w.Settings();
        return QList<bool>{s.WrongDamage, s.WrongSkip, s.TimeoutDamage, s.TimeoutSkip};
    };
    QList<bool> expected{false, false, false, false};

    // One side checks the pair and the other side unchecks it, which proves the sync runs both
    // ways.
    auto* first = clickOutline ? a : b;
    auto* second = clickOutline ? b : a;
    first->click();
    QVERIFY(a->isChecked() && b->isChecked());
    expected[flag] = true;
    QCOMPARE(flags(), expected);
    // Unchecking the other box of the pair clears both.
    second->click();
    QVERIFY(!a->isChecked() && !b->isChecked());
    expected[flag] = false;
    QCOMPARE(flags(), expected);
    // Only this pair moved.
    for (QCheckBox* box : w.findChildren<QCheckBox*>())
        QCOMPARE(box->isChecked(), box->objectName() == QStringLiteral("CheckBox_ShowAnswer"));
}


// Return (and the keypad's Enter) on a focused button presses it as Space
// does; Space itself is unchanged.
void TestSettings::returnPressesFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Qt reports the keypad's Enter as Key_Enter, which differs from Key_Return.
    const std::pair<const char*, int> keys[] = {{"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
    // There are four buttons, one from each of several pages, and each is tried with three keys,
    // which makes twelve rows.
    for (const char* button : {"Button_Player2Entry", "Button_Outline_Entry2", "Button_Menu4", "BitBtn_Title"})
        for (const auto& [name, key] : keys) QTest::addRow("%s, %s", button, name) << QString::fromUtf8(button) << key;
}

void TestSettings::returnPressesFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    TForm_Main w;
    w.show();
    // The window is made active so that focus and key events reach its widgets.
    QApplication::setActiveWindow(&w);
    auto* b = Control<QPushButton>(w, qPrintable(button));
    auto* pages = Control<QTabWidget>(w, "PageControl_Menu");
    // The tab holding the button is made current, so the button is visible and can take focus.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(b)) pages->setCurrentIndex(i);
    b->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), b);
    int clicks = 0;
    connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Keypad Enter carries the keypad modifier when it is pressed for real, so it is sent the same
    // way here.
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    QCOMPARE(clicks, 1);
    // Each button shows its own effect. Both entry buttons take out player index 1, which the
    // player-page caption shows. Button_Menu4 opens the rule page, and BitBtn_Title opens the
    // about window.
    if (button == "Button_Player2Entry" || button == "Button_Outline_Entry2") {
        QVERIFY(!w.Settings().Player[1].Entry);
        QCOMPARE(w.PlayerEntryButton(1)->text(), QStringLiteral("不参加"));
    } else if (button == "Button_Menu4") {
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet_Rule"));
    } else {
        QVERIFY(w.AboutWindow() && w.AboutWindow()->isVisible());
    }
    // With a modifier it is not a press.
    QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicks, 1);
}

DRUBO_MAIN_TEST(TestSettings)
#include "tst_main_settings.moc"
