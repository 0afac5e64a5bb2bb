/*
 * Checks the main window against its drawn layout and a few of its visible rules: control
 * positions, sizes, captions and fonts, the page tabs and menu pairing, tab order, the open
 * dialog, Qt's Japanese texts, label text format, the slider thumbs as painted and the about
 * window's frame. The positions come from the kRows table, which controls_data feeds row by row,
 * by index, into controls. Every test builds its own TForm_Main, so no window state passes from
 * one test to the next. Geometry and visibility checks run only after show(), because hidden
 * widgets report themselves as not visible.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include "MainTestSupport.h"
#include "TForm_Title.h"
#include "QuizFileDialog.h"
#include "TUpDown.h"

namespace {

// 'G' "ＭＳ Ｐゴシック", 'B' "HG正楷書体-PRO".
struct Row {
    // Looked up under the main window through Control, which fails the test at once when no widget
    // of the asked kind has this object name.
    const char* name;
    const char* parent;   // object name of the direct parent
    // With -1, controls() checks neither size: only the position and, for a frameless label, that
    // its width covers its size hint.
    int x, y, w, h;       // w, h of -1: sized to the text, not fixed by the layout
    const char* caption;  // nullptr: no caption to check
    // 'B' or 'G', turned into a family by FamilyOf; 0, as on the up-down and track bar rows, skips
    // the family, pixel size and bold checks together.
    char family;
    // The pixel size QFontInfo reports for the font as resolved, so it is checked against what is
    // actually drawn rather than the size requested.
    int px;
    bool bold;
};

// The layout of the main window as the game's screens were drawn.
const Row kRows[] = {
    {"Button_Menu0", "Form_Main", 16, 8, 209, 33, "戦闘開始", 'B', 21, true},
    {"Button_Menu1", "Form_Main", 16, 40, 209, 33, "状況確認", 'B', 21, true},
    {"Button_Menu2", "Form_Main", 16, 72, 209, 33, "武器変更", 'B', 21, true},
    {"Button_Menu3", "Form_Main", 16, 104, 209, 33, "戦闘兵変更", 'B', 21, true},
    {"Button_Menu4", "Form_Main", 16, 136, 209, 33, "戦域変更", 'B', 21, true},
    {"Button_Menu5", "Form_Main", 16, 168, 209, 33, "戦場の掟", 'B', 21, true},
    {"Button_Menu6", "Form_Main", 16, 200, 209, 33, "終戦", 'B', 21, true},
    {"BitBtn_Title", "Form_Main", 8, 248, 225, 41, "Drubo for Win  Ver 1.01", 'G', 15, false},
    {"PageControl_Menu", "Form_Main", 240, 8, 385, 281, nullptr, 'G', 12, false},
    // 設定概要
    {"Label_Outline1", "TabSheet_Outline", 24, 24, 112, 16, "出題問題数‥‥0問", 'G', 16, false},
    {"GroupBox_Outline2_1", "TabSheet_Outline", 16, 56, 81, 81, "Player1", 'G', 16, false},
    {"GroupBox_Outline2_2", "TabSheet_Outline", 104, 56, 81, 81, "Player2", 'G', 16, false},
    {"GroupBox_Outline2_3", "TabSheet_Outline", 192, 56, 81, 81, "Player3", 'G', 16, false},
    {"GroupBox_Outline2_4", "TabSheet_Outline", 280, 56, 81, 81, "Player4", 'G', 16, false},
    {"Button_Outline_Entry1", "GroupBox_Outline2_1", 8, 24, 65, 25, "参加", 'G', 16, false},
    {"Button_Outline_Entry2", "GroupBox_Outline2_2", 8, 24, 65, 25, "参加", 'G', 16, false},
    {"Button_Outline_Entry3", "GroupBox_Outline2_3", 8, 24, 65, 25, "参加", 'G', 16, false},
    {"Button_Outline_Entry4", "GroupBox_Outline2_4", 8, 24, 65, 25, "参加", 'G', 16, false},
    {"Label_Outline_Level1", "GroupBox_Outline2_1", 16, 56, 25, 16, "Lv3", 'G', 16, false},
    {"Label_Outline_Level2", "GroupBox_Outline2_2", 16, 56, 25, 16, "Lv3", 'G', 16, false},
    {"Label_Outline_Level3", "GroupBox_Outline2_3", 16, 56, 25, 16, "Lv3", 'G', 16, false},
    {"Label_Outline_Level4", "GroupBox_Outline2_4", 16, 56, 25, 16, "Lv3", 'G', 16, false},
    {"UpDown_Outline_Level1", "GroupBox_Outline2_1", 48, 56, 25, 16, nullptr, 0, 0, false},
    {"UpDown_Outline_Level2", "GroupBox_Outline2_2", 48, 56, 24, 16, nullptr, 0, 0, false},
    {"UpDown_Outline_Level3", "GroupBox_Outline2_3", 48, 56, 24, 16, nullptr, 0, 0, false},
    {"UpDown_Outline_Level4", "GroupBox_Outline2_4", 48, 56, 25, 16, nullptr, 0, 0, false},
    {"Label_Outline_GameTimer", "TabSheet_Outline", 24, 152, 121, 15, "解答時間‥‥10秒", 'G', 15, false},
    {"UpDown_Outline_GameTimer", "TabSheet_Outline", 152, 152, 24, 16, nullptr, 0, 0, false},
    {"Label_Outline3_2", "TabSheet_Outline", 24, 176, 86, 15, "お手つき‥‥", 'G', 15, false},
    {"CheckBox_Outline_Rule2_1", "TabSheet_Outline", 112, 176, 73, 17, "ダメージ", 'G', 15, false},
    {"CheckBox_Outline_Rule2_2", "TabSheet_Outline", 192, 176, 81, 17, "一回休み", 'G', 15, false},
    {"Label_Outline3_3", "TabSheet_Outline", 24, 200, 90, 15, "時間切れ‥‥", 'G', 15, false},
    {"CheckBox_Outline_Rule3_1", "TabSheet_Outline", 112, 200, 73, 17, "ダメージ", 'G', 15, false},
    {"CheckBox_Outline_Rule3_2", "TabSheet_Outline", 192, 200, 81, 17, "一回休み", 'G', 15, false},
    // プレイヤー設定
    {"GroupBox_PlayerEntry", "TabSheet_Player", 16, 8, 105, 201, "参加プレイヤー", 'G', 13, false},
    {"Label_PlayerEntry", "GroupBox_PlayerEntry", 14, 24, 78, 13, "クリックで設定", 'G', 13, false},
    {"Button_Player1Entry", "GroupBox_PlayerEntry", 16, 40, 73, 25, "Player1", 'G', 19, false},
    {"Button_Player2Entry", "GroupBox_PlayerEntry", 16, 80, 73, 25, "Player2", 'G', 19, false},
    {"Button_Player3Entry", "GroupBox_PlayerEntry", 16, 120, 73, 25, "Player3", 'G', 19, false},
    {"Button_Player4Entry", "GroupBox_PlayerEntry", 16, 160, 73, 25, "Player4", 'G', 19, false},
    {"GroupBox_PlayerLevel", "TabSheet_Player", 120, 8, 153, 201, "ハンデ　（弱←－→強）", 'G', 13, false},
    {"Label_PlayerLevel", "GroupBox_PlayerLevel", 16, 24, 22, 13, "Lv１", 'G', 13, false},
    {"Label_PlayerLevel2", "GroupBox_PlayerLevel", 120, 24, 22, 13, "Lv５", 'G', 13, false},
    {"TrackBar_Player1Level", "GroupBox_PlayerLevel", 16, 40, 121, 25, nullptr, 0, 0, false},
    {"TrackBar_Player2Level", "GroupBox_PlayerLevel", 16, 80, 121, 25, nullptr, 0, 0, false},
    {"TrackBar_Player3Level", "GroupBox_PlayerLevel", 16, 120, 121, 25, nullptr, 0, 0, false},
    {"TrackBar_Player4Level", "GroupBox_PlayerLevel", 16, 160, 121, 25, nullptr, 0, 0, false},
    {"GroupBox_PlayerKey", "TabSheet_Player", 272, 8, 89, 201, "解答キー", 'G', 13, false},
    {"Panel_Player1Key", "GroupBox_PlayerKey", 16, 32, 57, 41, nullptr, 'G', 13, false},
    {"Panel_Player2Key", "GroupBox_PlayerKey", 16, 72, 57, 41, nullptr, 'G', 13, false},
    {"Panel_Player3Key", "GroupBox_PlayerKey", 16, 112, 57, 41, nullptr, 'G', 13, false},
    {"Panel_Player4Key", "GroupBox_PlayerKey", 16, 152, 57, 41, nullptr, 'G', 13, false},
    {"Label_Player1Key", "Panel_Player1Key", 8, 8, -1, -1, "ＱＷ", 'G', 13, false},
    {"Label_Player2Key", "Panel_Player2Key", 8, 8, -1, -1, "ＴＹ", 'G', 13, false},
    {"Label_Player3Key", "Panel_Player3Key", 8, 8, -1, -1, "ＯＰ", 'G', 13, false},
    {"Label_Player4Key", "Panel_Player4Key", 8, 8, -1, -1, "４５", 'G', 13, false},
    {"Label_Player1Key2", "Panel_Player1Key", 16, 24, -1, -1, "ＡＳＤ", 'G', 13, false},
    {"Label_Player2Key2", "Panel_Player2Key", 16, 24, -1, -1, "ＧＨＪ", 'G', 13, false},
    {"Label_Player3Key2", "Panel_Player3Key", 16, 24, -1, -1, "Ｌ＋＊", 'G', 13, false},
    {"Label_Player4Key2", "Panel_Player4Key", 16, 24, -1, -1, "１２３", 'G', 13, false},
    {"Label_PlayerEntryHelp1", "TabSheet_Player", 24, 216, -1, -1, "クリックして", 'G', 12, false},
    {"Label_PlayerEntryHelp2", "TabSheet_Player", 24, 232, -1, -1, "参加/不参加を設定", 'G', 12, false},
    {"Label_PlayerLevelHelp1", "TabSheet_Player", 128, 216, -1, -1, "※全員1よりも全員5の方が", 'G', 12, false},
    {"Label_PlayerLevelHelp2", "TabSheet_Player", 128, 232, -1, -1, "　　　　　死ににくくなります", 'G', 12, false},
    {"Label_PlayerKeyHelp1", "TabSheet_Player", 280, 216, -1, -1, "解答番号は", 'G', 12, false},
    {"Label_PlayerKeyHelp2", "TabSheet_Player", 280, 232, -1, -1, "Player4のを参照", 'G', 12, false},
    // ルール設定
    {"GroupBox_Rule1", "TabSheet_Rule", 16, 8, 345, 81, "解答時間", 'G', 16, false},
    {"TrackBar_Rule1", "GroupBox_Rule1", 16, 24, 257, 29, nullptr, 0, 0, false},
    {"Panel_Rule1", "GroupBox_Rule1", 280, 24, 49, 25, "10秒", 'G', 15, false},
    {"Label_Rule1_1", "GroupBox_Rule1", 16, 56, -1, -1, "１秒", 'G', 12, false},
    {"Label_Rule1_2", "GroupBox_Rule1", 128, 56, -1, -1, "10秒", 'G', 12, false},
    {"Label_Rule1_3", "GroupBox_Rule1", 248, 56, -1, -1, "20秒", 'G', 12, false},
    {"GroupBox_Rule2", "TabSheet_Rule", 16, 96, 153, 49, "お手つき者への制裁", 'G', 15, false},
    {"CheckBox_Rule2_1", "GroupBox_Rule2", 8, 24, 65, 17, "ダメージ", 'G', 13, false},
    {"CheckBox_Rule2_2", "GroupBox_Rule2", 80, 24, 65, 17, "１回休み", 'G', 13, false},
    {"GroupBox_Rule3", "TabSheet_Rule", 184, 96, 177, 49, "時間切れ時のペナルティ", 'G', 15, false},
    {"CheckBox_Rule3_1", "GroupBox_Rule3", 16, 24, 65, 17, "ダメージ", 'G', 13, false},
    {"CheckBox_Rule3_2", "GroupBox_Rule3", 96, 24, 65, 17, "１回休み", 'G', 13, false},
    {"Label_RuleHelp1", "TabSheet_Rule", 32, 160, -1, -1, "※一人プレイ時にはここの設定に関わらず", 'G', 12, false},
    {"Label_RuleHelp2", "TabSheet_Rule", 32, 176, -1, -1, "　　お手つき・時間切れ共にダメージとなります", 'G', 12, false},
    // 簡易説明書
    {"Label_Help2_1", "TabSheet_Help", 16, 24, -1, -1, "このゲームは最大４人が参加可能の早押しクイズゲームです。", 'G', 12, false},
    {"Label_Help2_2", "TabSheet_Help", 16, 56, -1, -1, "各プレイヤーが体力値を持っているので、問題を解答することで", 'G', 12, false},
    {"Label_Help2_3", "TabSheet_Help", 16, 72, -1, -1, "互いに減らし合い、最後まで体力の残っていた者が勝利。", 'G', 12, false},
    {"Label_Help2_4", "TabSheet_Help", 16, 96, -1, -1, "問題に正解すると自分の体力が回復、", 'G', 12, false},
    {"Label_Help2_5", "TabSheet_Help", 16, 112, -1, -1, "他のプレイヤーの体力が減少します。", 'G', 12, false},
    {"Label_Help2_6", "TabSheet_Help", 16, 128, -1, -1, "即答＆連続正解で攻撃力アップ、高正答率で回復力アップ。", 'G', 12, false},
    {"Label_Help2_7", "TabSheet_Help", 16, 144, -1, -1, "ピンチのときも回復量がアップします。", 'G', 12, false},
    {"Label_Help2_8", "TabSheet_Help", 16, 168, -1, -1, "一応一人プレイもできます。誤答で問答無用のダメージ。", 'G', 12, false},
    {"Label_Help2_9", "TabSheet_Help", 16, 184, -1, -1, "中断したいときはESCを押してください。", 'G', 12, false},
};

// Buttons and check boxes both come through QAbstractButton; a widget of any kind not listed gives
// an empty string, so a caption row on such a widget fails its comparison.
QString CaptionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return QString();
}

// Any code other than 'B' gives the 'G' family; controls() calls this only for a nonzero code.
QString FamilyOf(char code) {
    return code == 'B' ? QStringLiteral("HG正楷書体-PRO") : QStringLiteral("ＭＳ Ｐゴシック");
}

// The page a control stands on, or null for the window's own controls.
QWidget* PageOf(QWidget* w, QTabWidget* pages) {
    // Starts at the control itself and walks up its parents; indexOf is non-negative only for the
    // tab widget's own pages, so a control inside a group box on a page still resolves to that
    // page, while a menu button reaches the top and gives null.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (pages->indexOf(p) >= 0) return p;
    return nullptr;
}

// Focusable-by-tab widgets from start, following the focus chain once round.
QStringList TabChain(QWidget* start) {
    // Names in focus-chain order, as Tab would visit them, with unnamed widgets and Qt's own
    // qt_-named helpers dropped.
    QStringList names;
    QWidget* w = start;
    // A do-while so that start itself is looked at first; the loop ends when the chain comes back
    // round to start, which Qt keeps circular.
    do {
        // Both bits of TabFocus must be set, so click-only widgets are dropped; the visibility
        // test keeps only the controls of the page in front, and disabled ones are no stops
        // either.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
            !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start);
    return names;
}

}  // namespace

// The slots share nothing but the application and the temporary working directory, since each
// makes and destroys its own main window.
class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void windowFrame();
    void pagesAndMenuPairing();
    void slotPageRows();
    void tabOrderPerPage_data();
    void tabOrderPerPage();
    void fontsResolveToInstalledFaces();
    void openDialogSettings();
    void qtDialogsSpeakJapanese();
    void labelsArePlainText();
    void trackBarThumbs_data();
    void trackBarThumbs();
    void aboutWindowLayout();
};

// Each data row carries only an index into kRows, so the Row struct never needs to be known to
// Qt's metatype system; the row is named after its control, so a failure names the control.
void TestMainLayout::controls_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kRows)); ++i) QTest::newRow(kRows[i].name) << i;
}

// A new main window for every row keeps one row's page switching from affecting the next.
void TestMainLayout::controls() {
    QFETCH(int, row);
    const Row& r = kRows[row];
    TForm_Main window;
    window.show();
    auto* w = Control<QWidget>(window, r.name);
    QCOMPARE(w->parentWidget()->objectName(), QString::fromUtf8(r.parent));
    QCOMPARE(w->pos(), QPoint(r.x, r.y));
    auto* label = qobject_cast<QLabel*>(w);
    // A label with a frame keeps the fixed box of the table; only a frameless one may grow to its
    // text. For Label_Outline1, 112x16, the height must be exactly 16 and the width at least 112.
    const bool sizesToText = label && label->frameShape() == QFrame::NoFrame;
    if (r.w >= 0 && sizesToText) {
        // Labels size themselves to their text, never below the layout size.
        QCOMPARE(w->height(), r.h);
        QVERIFY(w->width() >= r.w);
    } else if (r.w >= 0) {
        QCOMPARE(w->size(), QSize(r.w, r.h));
    }
    // The player sees every caption whole.
    if (sizesToText) QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(CaptionOf(w)));
    // The text advance plus a margin: 4 pixels for a push button, 16 for a check box to leave room
    // for its box. A 65-wide check box such as CheckBox_Rule2_1 thus fits a caption of at most 49
    // pixels.
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w))
        QVERIFY2(w->width() >= w->fontMetrics().horizontalAdvance(CaptionOf(w)) + (qobject_cast<QCheckBox*>(w) ? 16 : 4),
                 qPrintable(CaptionOf(w)));
    if (r.caption) QCOMPARE(CaptionOf(w), QString::fromUtf8(r.caption));
    if (r.family) {
        QCOMPARE(w->font().family(), FamilyOf(r.family));
        // Compares the size actually resolved, which can differ from the one set when the font is
        // substituted.
        QCOMPARE(QFontInfo(w->font()).pixelSize(), r.px);
        QCOMPARE(w->font().bold(), r.bold);
    }
    auto* pages = Control<QTabWidget>(window, "PageControl_Menu");
    // A control on a page behind others reports itself invisible, so its page is brought to the
    // front before the isVisible check.
    if (QWidget* page = PageOf(w, pages)) pages->setCurrentWidget(page);
    QVERIFY(w->isVisible());
    // Nothing in the layout reaches outside its parent.
    QVERIFY(w->parentWidget()->rect().contains(w->geometry()) || w->parentWidget() == pages);
}

void TestMainLayout::windowFrame() {
    TForm_Main window;
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("Form_Main"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Drubo for Win"));
    // The opening size is exact; only the maximum below is left open.
    QCOMPARE(window.size(), QSize(632, 293));
    // It opens at the layout's size and may grow (full screen, a player's resize).
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const Qt::WindowFlags flags = window.windowFlags();
    // Minimize and close are offered, the maximize button is not, even though the window may be
    // resized.
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(window.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(QFontInfo(window.font()).pixelSize(), 12);
}

void TestMainLayout::pagesAndMenuPairing() {
    TForm_Main window;
    MessageLog log;
    log.attach(window);
    window.show();
    auto* pages = Control<QTabWidget>(window, "PageControl_Menu");
    const char* names[] = {"TabSheet_Outline", "TabSheet_Genre", "TabSheet_Player", "TabSheet_Rule", "TabSheet_Help"};
    const char* captions[] = {"設定概要", "問題一覧", "プレイヤー設定", "ルール設定", "簡易説明書"};
    // Five pages in this exact order; index i pairs with names[i] and captions[i].
    QCOMPARE(pages->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), QString::fromUtf8(names[i]));
        QCOMPARE(pages->tabText(i), QString::fromUtf8(captions[i]));
    }
    QCOMPARE(pages->currentIndex(), 0);
    // Every tab stands whole in one row.
    QVERIFY(pages->tabBar()->tabRect(4).right() < pages->width());
    // A tab strictly wider than its text shows that text without elision.
    for (int i = 0; i < 5; ++i)
        QVERIFY(pages->tabBar()->tabRect(i).width() >
                pages->tabBar()->fontMetrics().horizontalAdvance(pages->tabText(i)));
    // Only the first page uses the larger 15-pixel text; the other four stay at 12.
    QCOMPARE(QFontInfo(pages->widget(0)->font()).pixelSize(), 15);
    for (int i = 1; i < 5; ++i) QCOMPARE(QFontInfo(pages->widget(i)->font()).pixelSize(), 12);

    // Menu buttons 1..5 bring their page to the front, in any order, and a
    // page already in front stays.
    for (int button : {4, 2, 5, 5, 1, 3}) {
        // Button k brings page k-1 to the front; the sequence skips around and clicks 5 twice to
        // show that a click on the page already in front leaves it there.
        QTest::mouseClick(Control<QPushButton>(window, qPrintable(QStringLiteral("Button_Menu%1").arg(button))),
                          Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), button - 1);
    }
    // None of these clicks may report a message through the sink that MessageLog attached.
    QVERIFY(log.entries.isEmpty());
    QVERIFY(window.isVisible());
}

void TestMainLayout::slotPageRows() {
    TForm_Main window;
    // Ten rows at a 24-pixel pitch: row k=9 has top 8+24*9 = 224. The buttons are 25 high, so
    // neighbouring rows overlap by one pixel.
    for (int k = 0; k < 10; ++k) {
        const int top = 8 + 24 * k;
        struct {
            const char* prefix;
            QRect geometry;
        } cells[] = {{"Button_FileUsed", QRect(8, top, 75, 25)},
                     {"Button_FileName", QRect(96, top, 233, 25)},
                     {"Button_Reset", QRect(336, top, 35, 25)}};
        for (const auto& c : cells) {
            // Object names are the prefix plus the row, such as Button_FileName3, all placed
            // directly on TabSheet_Genre.
            auto* b = Control<QPushButton>(window, qPrintable(QString::fromUtf8(c.prefix) + QString::number(k)));
            QCOMPARE(b->parentWidget()->objectName(), QStringLiteral("TabSheet_Genre"));
            QCOMPARE(b->geometry(), c.geometry);
            QCOMPARE(QFontInfo(b->font()).pixelSize(), 12);
        }
        QCOMPARE(Control<QPushButton>(window, qPrintable(QStringLiteral("Button_Reset%1").arg(k)))->text(),
                 QStringLiteral("消去"));
    }
}

void TestMainLayout::tabOrderPerPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("pageStops");
    QTest::newRow("設定概要") << 0
                              << QStringList{"Button_Outline_Entry1", "Button_Outline_Entry2", "Button_Outline_Entry3",
                                             "Button_Outline_Entry4", "CheckBox_Outline_Rule2_1",
                                             "CheckBox_Outline_Rule2_2", "CheckBox_Outline_Rule3_1",
                                             "CheckBox_Outline_Rule3_2", "CheckBox_Pads"};
    // The order is all ten Button_FileName stops, then all ten Button_Reset stops, 20 in all;
    // Button_FileUsed is walked over only to be skipped.
    QStringList genre;
    for (const char* prefix : {"Button_FileUsed", "Button_FileName", "Button_Reset"})
        for (int k = 0; k < 10; ++k)
            if (QLatin1String(prefix) != QLatin1String("Button_FileUsed"))  // disabled while empty
                genre << QString::fromUtf8(prefix) + QString::number(k);
    QTest::newRow("問題一覧") << 1 << genre;
    QTest::newRow("プレイヤー設定") << 2
                                    << QStringList{"Button_Player1Entry",   "Button_Player2Entry",
                                                   "Button_Player3Entry",   "Button_Player4Entry",
                                                   "TrackBar_Player1Level", "TrackBar_Player2Level",
                                                   "TrackBar_Player3Level", "TrackBar_Player4Level"};
    QTest::newRow("ルール設定") << 3
                                << QStringList{"TrackBar_Rule1", "CheckBox_Rule2_1", "CheckBox_Rule2_2",
                                               "CheckBox_Rule3_1", "CheckBox_Rule3_2", "CheckBox_ShowAnswer"};
    // The help page has no stops, so its chain is the seven menu buttons alone.
    QTest::newRow("簡易説明書") << 4 << QStringList{};
}

void TestMainLayout::tabOrderPerPage() {
    QFETCH(int, page);
    QFETCH(QStringList, pageStops);
    TForm_Main window;
    window.show();
    Control<QTabWidget>(window, "PageControl_Menu")->setCurrentIndex(page);
    QStringList expected;
    // The chain always begins with Button_Menu0 to Button_Menu6; hidden pages add nothing, as
    // TabChain drops invisible widgets.
    for (int i = 0; i < 7; ++i) expected << QStringLiteral("Button_Menu%1").arg(i);
    expected << pageStops;
    // BitBtn_Title and PageControl_Menu are not tab stops.
    QCOMPARE(TabChain(Control<QWidget>(window, "Button_Menu0")), expected);
}

void TestMainLayout::fontsResolveToInstalledFaces() {
    TForm_Main window;
    // QFontInfo gives the family actually used after substitution, so this passes only when each
    // requested family resolves to the named installed face.
    QCOMPARE(QFontInfo(Control<QLabel>(window, "Label_Help2_1")->font()).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(QFontInfo(Control<QPushButton>(window, "Button_Menu0")->font()).family(), QStringLiteral("KouzanBrushFont"));
}

void TestMainLayout::openDialogSettings() {
    TForm_Main window;
    // The test holds the dialog in a unique_ptr and deletes it at the end of the test.
    std::unique_ptr<QFileDialog> dialog(window.CreateOpenDialog());
    QCOMPARE(dialog->objectName(), QStringLiteral("OpenDialog_QuizFile"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Druboの問題データを開く"));
    // Qt reads the pattern from the last ASCII parentheses; the full-width parentheses stay part
    // of the description.
    QCOMPARE(dialog->nameFilters(),
             (QStringList{QStringLiteral("問題データファイル（*.txt） (*.txt)"), QStringLiteral("すべてのファイル（*.*） (*)")}));
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    // Qt's own dialog everywhere; the filter list shows each description
    // once, without its pattern repeated.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // fileTypeCombo is a child of Qt's own dialog widget, so it can be found only because the
    // native dialog is off, as checked just above.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    QCOMPARE(shown, (QStringList{QStringLiteral("問題データファイル（*.txt）"), QStringLiteral("すべてのファイル（*.*）")}));
}

// Qt's Japanese translation is loaded: the file dialog's own words and the
// message box button are not Qt's English.
void TestMainLayout::qtDialogsSpeakJapanese() {
    TForm_Main window;
    std::unique_ptr<QFileDialog> dialog(window.CreateOpenDialog());
    // Any character in U+3040 to U+30FF, hiragana or katakana, counts; a text made only of kanji
    // would not.
    const auto japanese = [](const QString& text) {
        for (QChar c : text)
            if (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) return true;   // kana
        return false;
    };
    const std::pair<const char*, const char*> labels[] = {
        {"lookInLabel", "Look in:"}, {"fileNameLabel", "File &name:"}, {"fileTypeLabel", "Files of type:"}};
    for (const auto& [name, english] : labels) {
        auto* label = dialog->findChild<QLabel*>(QString::fromUtf8(name));
        QVERIFY2(label, name);
        QVERIFY2(label->text() != QLatin1String(english) && japanese(label->text()), qPrintable(label->text()));
    }
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    const QList<QAbstractButton*> buttons = box->buttons();
    // An open dialog has two buttons here, and both must carry kana.
    QCOMPARE(buttons.size(), 2);
    for (QAbstractButton* b : buttons) QVERIFY2(japanese(b->text()), qPrintable(b->text()));
    // Looks the message up in the translation directly, since the dialog shows it only for a
    // missing file.
    QVERIFY(QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.")
                .contains(QStringLiteral("ファイルが見つかりません")));
    // Building a box with both standard buttons makes Qt give them their translated texts.
    QMessageBox message(QMessageBox::NoIcon, QStringLiteral("Drubo for Win"), QStringLiteral("x"), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(message.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

// Every label of the main window shows its text as it is: the counts and
// totals are never taken for markup.
void TestMainLayout::labelsArePlainText() {
    TForm_Main window;
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    // The lower bound keeps the loop from passing with nothing to check if the labels were not
    // found.
    QVERIFY(labels.size() >= 40);
    for (QLabel* label : labels) QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
}

// The thumb as drawn: the pixels that change between a bar at its maximum
// and the same bar at its minimum, in the right half, where only the thumb
// at the maximum stands (and the groove it fills).
void TestMainLayout::trackBarThumbs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    // A thumb 16 pixels long on the level bars, 20 on the answer-time bar.
    for (int i = 1; i <= 4; ++i) QTest::addRow("level bar %d", i) << QStringLiteral("TrackBar_Player%1Level").arg(i) << 16;
    QTest::newRow("answer-time bar") << QStringLiteral("TrackBar_Rule1") << 20;
}

void TestMainLayout::trackBarThumbs() {
    QFETCH(QString, name);
    QFETCH(int, length);
    TForm_Main window;   // drawn without being shown: no focus look
    auto* bar = Control<QSlider>(window, qPrintable(name));
    // Kept so the bar is put back after the drawings below.
    const int value = bar->value();
    // Each picture is the second drawing of its state: the style's first
    // drawing of a groove can leave another pen for the ticks.
    QImage atMax, atMin;
    // Both drawings are taken twice, and only the second pair is kept.
    for (int round = 0; round < 2; ++round) {
        bar->setValue(bar->maximum());
        atMax = bar->grab().toImage();
        bar->setValue(bar->minimum());
        atMin = bar->grab().toImage();
    }
    bar->setValue(value);
    // Height: the changed rows in a column through the thumb near the right end.
    const int column = atMax.width() - 1 - ((length / 2) | 1) / 2;
    int top = -1, bottom = -1;
    for (int y = 0; y < atMax.height(); ++y)
        if (atMax.pixel(column, y) != atMin.pixel(column, y)) {
            if (top < 0) top = y;
            bottom = y;
        }
    // No changed pixel in that column means no thumb moved there, which would make the sizes below
    // meaningless.
    QVERIFY(top >= 0);
    const int height = bottom - top + 1;
    // Width: the changed columns of the right half in the thumb's second
    // row, above the groove.
    int left = -1, right = -1;
    // Only the right half is scanned, so the thumb at the minimum, on the left, does not count.
    for (int x = atMax.width() / 2; x < atMax.width(); ++x)
        if (atMax.pixel(x, top + 1) != atMin.pixel(x, top + 1)) {
            if (left < 0) left = x;
            right = x;
        }
    const int width = right - left + 1;
    // The style draws its outline inside the thumb's box, a pixel each side.
    QVERIFY2(height >= length - 2 && height <= length, qPrintable(QStringLiteral("height %1").arg(height)));
    const int across = (length / 2) | 1;
    // For length 16 the width must lie between 7 and 9.
    QVERIFY2(width >= across - 2 && width <= across, qPrintable(QStringLiteral("width %1").arg(width)));
}

void TestMainLayout::aboutWindowLayout() {
    TForm_Main window;
    window.show();
    QTest::mouseClick(Control<QPushButton>(window, "BitBtn_Title"), Qt::LeftButton);
    TForm_Title* about = window.AboutWindow();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(about->isWindow());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("Druboについて"));
    // Equal minimum and maximum sizes fix the about window at 320x200.
    QCOMPARE(about->size(), QSize(320, 200));
    QCOMPARE(about->minimumSize(), QSize(320, 200));
    QCOMPARE(about->maximumSize(), QSize(320, 200));
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    auto* image = about->findChild<QLabel*>(QStringLiteral("Image_title"));
    QVERIFY(image);
    QCOMPARE(image->geometry(), QRect(0, 0, 320, 200));
    QCOMPARE(image->alignment(), Qt::AlignCenter);
    // The artwork comes from the program's own resources.
    QCOMPARE(image->pixmap().size(), QSize(320, 200));
    const QRect screen = about->screen()->availableGeometry();
    // Centred within the width of a window frame.
    QVERIFY(qAbs(about->geometry().center().x() - screen.center().x()) <= 4);
    QVERIFY(qAbs(about->geometry().center().y() - screen.center().y()) <= 4);
}

DRUBO_MAIN_TEST(TestMainLayout)
#include "tst_main_layout.moc"
