// Shows a layout in the manner of the battle window (flame background,
// question and answer panels, answer mark, player panels) scaled to fit its
// window, full screen when given --fullscreen; saves a grab of the screen to
// the file given and exits. For looking at the scaled layout on a real
// display, e.g.:
//   Xvfb :95 -screen 0 1920x1080x24 &  DISPLAY=:95 openbox &
//   DISPLAY=:95 build/tests/scaling/scaled_layout_probe --fullscreen shot.png

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "CrispPicture.h"
#include "LayoutFitter.h"
#include "LayoutScaler.h"

namespace {

// Sets the size in pixels rather than points, so the text stays the same number of pixels high at
// every screen DPI until something rescales it.
QFont PixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Places a child label at a rectangle in its parent's 632x373 layout coordinates. Plain text keeps
// the text from being read as rich text.
QLabel *Label(QWidget *parent, QRect rect, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Builds a raised panel that fills itself with the application's button colour and uses black
// text, replacing the black palette it would otherwise inherit from the window. Labels placed in
// it inherit its font unless they set their own.
QFrame *Panel(QWidget *parent, QRect rect, int fontPixels, bool bold = false)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(rect);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QPalette face = panel->palette();   // the button face, not the margins' black
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    face.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(face);
    panel->setAutoFillBackground(true);
    panel->setFont(PixelFont(fontPixels, bold));
    return panel;
}

} // namespace

int main(int argc, char **argv)
{
    // The assets resource must be registered before the :/pictures/ paths used below can be
    // loaded.
    Q_INIT_RESOURCE(assets);
    QApplication app(argc, argv);
    // Drops the program name. A later argument not starting with "--" replaces an earlier one, so
    // the last such argument names the screenshot file.
    const QStringList args = app.arguments().mid(1);
    const bool fullScreen = args.contains(QStringLiteral("--fullscreen"));
    QString shot;
    for (const QString &arg : args)
        if (!arg.startsWith(QLatin1String("--")))
            shot = arg;

    // 632x373 is the layout's own size; every child rectangle below is given in these coordinates.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Drubo for Win"));
    window.resize(632, 373);
    window.setFont(PixelFont(16));
    // Black shows wherever the scaled layout does not cover the window, such as the side margins
    // in full screen.
    QPalette margins = window.palette();
    margins.setColor(QPalette::Window, Qt::black);
    window.setPalette(margins);
    window.setAutoFillBackground(true);

    // Covers the whole layout; its picture is set only once the layout has been fitted.
    auto *background = Label(&window, {0, 0, 632, 373}, QString());
    auto *number = Panel(&window, {200, 0, 233, 33}, 21, true);
    Label(number, {70, 6, 100, 21}, QStringLiteral("第12問"));
    auto *quiz = Panel(&window, {88, 40, 457, 81}, 19);
    Label(quiz, {48, 8, 361, 19}, QStringLiteral("日本で一番高い山は"));
    Label(quiz, {48, 28, 361, 19}, QStringLiteral("どれでしょう？"));
    auto *answers = Panel(&window, {88, 128, 457, 137}, 19);
    const QStringList lines{QStringLiteral("Ａ　富士山"), QStringLiteral("Ｂ　北岳"), QStringLiteral("Ｃ　奥穂高岳"),
                            QStringLiteral("Ｄ　間ノ岳"), QStringLiteral("Ｅ　槍ヶ岳")};
    for (int n = 0; n < 5; ++n)
        Label(answers, {40, 8 + 24 * n, 377, 19}, lines[n]);
    // The mark sits over the first answer line; like the background, it gets its picture from the
    // lambda below.
    auto *mark = Label(answers, {16, 5, 25, 25}, QString());
    for (int p = 0; p < 4; ++p) {
        auto *player = Panel(&window, {16 + 152 * p, 280, 145, 81}, 13);
        // The player name uses 16 pixels instead of the panel's 13.
        Label(player, {8, 8, 129, 17}, QStringLiteral("Player%1").arg(p + 1))->setFont(PixelFont(16));
        Label(player, {16, 48, 65, 13}, QStringLiteral("連続正解数"));
        Label(player, {32, 64, 39, 13}, QStringLiteral("正答率"));
        Label(player, {96, 48, 20, 13}, QStringLiteral("%1連").arg(p));
        Label(player, {96, 64, 34, 13}, QStringLiteral("%1％").arg(25 * p));
    }

    auto *scaler = new LayoutScaler(&window);
    auto *fitter = new LayoutFitter(scaler);
    // Loads each picture for the label's current size and the window's device pixel ratio. It runs
    // again after each refit and each screen change, so the pictures follow the label sizes and
    // the screen density.
    const auto pictures = [&] {
        const double ratio = window.devicePixelRatioF();
        background->setPixmap(CrispPicture::Load(QStringLiteral(":/pictures/bg.png"), background->size(), ratio));
        mark->setPixmap(CrispPicture::Load(QStringLiteral(":/pictures/correct.png"), mark->size(), ratio));
    };
    QObject::connect(fitter, &LayoutFitter::refitted, &window, pictures);
    QObject::connect(fitter, &LayoutFitter::screenChanged, &window, pictures);

    if (fullScreen)
        window.showFullScreen();
    else
        window.show();
    // Waits 1.5 s for the window system and the fitter to settle, prints the scale, offset and
    // answer panel width, grabs the whole screen (window 0), then quits.
    QTimer::singleShot(1500, &window, [&] {
        std::printf("window %dx%d, scale %.4f, offset %d,%d, answer panel %d wide\n", window.width(), window.height(),
                    scaler->scale(), scaler->offset().x(), scaler->offset().y(), answers->width());
        if (!shot.isEmpty())
            window.screen()->grabWindow(0).save(shot);
        app.quit();
    });
    return app.exec();
}
