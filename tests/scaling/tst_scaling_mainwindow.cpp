// The real main window scaled: controls at s times their layout place with
// fonts at s times their size, back exactly at the layout's size; F11 turns
// full screen on and off and records the choice. Offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include "../main/MainTestSupport.h"
#include "FitScale.h"
#include "LayoutScaler.h"
#include "TUpDown.h"

namespace {

// A control's place in the page it lies on, or in the window.
QRect PlaceInAnchor(const QWidget* window, const QWidget* w) {
    const QWidget* anchor = w->parentWidget();
    while (anchor != window && !anchor->parentWidget()->inherits("QStackedWidget")) anchor = anchor->parentWidget();
    return QRect(w->mapTo(anchor, QPoint(0, 0)), w->size());
}

// Each up-down control shows its two arrow buttons side by side over its
// whole size.
void VerifyUpDownArrows(const TForm_Main& w) {
    const QList<TUpDown*> upDowns = w.findChildren<TUpDown*>();
    QVERIFY(!upDowns.isEmpty());
    for (const TUpDown* u : upDowns) {
        const int half = u->width() / 2;
        QCOMPARE(u->downButton()->geometry(), QRect(0, 0, half, u->height()));
        QCOMPARE(u->upButton()->geometry(), QRect(half, 0, u->width() - half, u->height()));
    }
}

QRect ScaledRect(double scale, const QRect& r) {
    const int left = ScaledEdge(scale, r.x()), top = ScaledEdge(scale, r.y());
    return QRect(left, top, ScaledEdge(scale, r.x() + r.width()) - left, ScaledEdge(scale, r.y() + r.height()) - top);
}

}  // namespace

class TestScaledMainWindow : public QObject {
    Q_OBJECT

private slots:
    void scalesAndComesBack_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("2") << QSize(1264, 586) << 2.0;
        QTest::newRow("2.5") << QSize(1580, 733) << 2.5;
    }
    void scalesAndComesBack() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        TForm_Main w;
        w.show();
        QCOMPARE(w.size(), QSize(632, 293));
        const QStringList names{QStringLiteral("Button_Menu0"), QStringLiteral("Button_Menu6"),
                                QStringLiteral("BitBtn_Title"), QStringLiteral("PageControl_Menu"),
                                QStringLiteral("GroupBox_Outline2_3"), QStringLiteral("Button_Outline_Entry3"),
                                QStringLiteral("Label_Outline_GameTimer")};
        QMap<QString, QPair<QRect, int>> layout;
        for (const QString& name : names) {
            auto* c = w.findChild<QWidget*>(name);
            QVERIFY2(c, qPrintable(name));
            layout.insert(name, {PlaceInAnchor(&w, c), c->font().pixelSize()});
        }
        QMap<QString, QRect> all;
        for (QWidget* c : w.findChildren<QWidget*>())
            if (!c->objectName().isEmpty()) all.insert(c->objectName(), c->geometry());

        w.resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(LayoutScaler::ScaleOf(&w), scale);
        for (const QString& name : names) {
            auto* c = w.findChild<QWidget*>(name);
            QCOMPARE(PlaceInAnchor(&w, c), ScaledRect(scale, layout[name].first));
            if (layout[name].second > 0) QCOMPARE(c->font().pixelSize(), ScaledEdge(scale, layout[name].second));
        }
        // The tab bar's text grows with the rest.
        auto* pages = w.findChild<QTabWidget*>(QStringLiteral("PageControl_Menu"));
        QCOMPARE(pages->tabBar()->font().pixelSize(), pages->font().pixelSize());

        w.resize(632, 293);
        QCoreApplication::processEvents();
        QCOMPARE(LayoutScaler::ScaleOf(&w), 1.0);
        for (QWidget* c : w.findChildren<QWidget*>())
            if (all.contains(c->objectName())) QCOMPARE(c->geometry(), all[c->objectName()]);
    }

    // The up-down controls lay out their arrow buttons themselves: the
    // buttons follow the control at every scale, also back at the layout's
    // size after another one.
    void upDownArrowsFollowTheirControl() {
        TForm_Main w;
        w.show();
        QCoreApplication::processEvents();
        const QSize layoutSize = w.size();
        const QRect timer = w.findChild<TUpDown*>(QStringLiteral("UpDown_Outline_GameTimer"))->geometry();
        VerifyUpDownArrows(w);
        w.resize(layoutSize * 2);
        QCoreApplication::processEvents();
        VerifyUpDownArrows(w);
        w.resize(layoutSize);
        QCoreApplication::processEvents();
        QCOMPARE(w.findChild<TUpDown*>(QStringLiteral("UpDown_Outline_GameTimer"))->geometry(), timer);
        VerifyUpDownArrows(w);
    }

    // Back at the layout's size after another scale, every page looks
    // exactly as it did before, pixel for pixel.
    void pagesLookTheSameBackAtTheLayoutSize() {
        TForm_Main w;
        w.show();
        QCoreApplication::processEvents();
        auto* pages = w.findChild<QTabWidget*>(QStringLiteral("PageControl_Menu"));
        // The focus on the tab bar, as after a click on a tab: a focused
        // control's highlight is not what is compared.
        const auto look = [&w, pages] {
            pages->tabBar()->setFocus();
            QCoreApplication::processEvents();
            return w.grab().toImage();
        };
        QList<QImage> before;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            before.append(look());
        }
        pages->setCurrentIndex(0);
        w.resize(w.size() * 2);
        QCoreApplication::processEvents();
        for (int page = 0; page < pages->count(); ++page) pages->setCurrentIndex(page);
        w.resize(w.size() / 2);
        QCoreApplication::processEvents();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QVERIFY2(look() == before[page], qPrintable(pages->tabText(page)));
        }
    }

    // Parts the style draws at a fixed size (check box squares, slider
    // handles) grow with the scale; at the layout's size the window uses the
    // application's style untouched.
    void styledPartsGrowWithTheScale() {
        TForm_Main w;
        w.show();
        QCoreApplication::processEvents();
        auto* box = w.findChild<QCheckBox*>(QStringLiteral("CheckBox_Outline_Rule2_1"));
        auto* bar = w.findChild<QSlider*>(QStringLiteral("TrackBar_Rule1"));
        const auto indicator = [box] {
            QStyleOptionButton option;
            option.initFrom(box);
            return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).size();
        };
        const auto handle = [bar] {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->value();
            return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar).size();
        };
        QCOMPARE(box->style(), QApplication::style());
        const QSize indicatorAt1 = indicator(), handleAt1 = handle();
        w.resize(w.size() * 2);
        QCoreApplication::processEvents();
        QCOMPARE(indicator(), indicatorAt1 * 2);
        QCOMPARE(handle(), handleAt1 * 2);
        w.resize(w.size() / 2);
        QCoreApplication::processEvents();
        QCOMPARE(box->style(), QApplication::style());
        QCOMPARE(indicator(), indicatorAt1);
        QCOMPARE(handle(), handleAt1);
    }

    void f11TogglesFullScreen() {
        TForm_Main w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.FullScreenChosen());
        QTest::keyClick(&w, Qt::Key_F11);
        QVERIFY(w.FullScreenChosen());
        QTRY_VERIFY(w.isFullScreen());
        QTRY_COMPARE(w.size(), w.screen()->geometry().size());
        QCOMPARE(LayoutScaler::ScaleOf(&w), FitScale(w.size(), QSize(632, 293)).Scale);
        // From a control that has the focus too.
        QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("Button_Menu0")), Qt::Key_F11);
        QVERIFY(!w.FullScreenChosen());
        QTRY_VERIFY(!w.isFullScreen());
        QTRY_COMPARE(w.size(), QSize(632, 293));
    }
};

DRUBO_MAIN_TEST(TestScaledMainWindow)
#include "tst_scaling_mainwindow.moc"
