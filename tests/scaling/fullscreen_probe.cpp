// Shows a plain window full screen on the display it is given and prints the
// screen's and the window's geometry once the window system has settled (or
// after 5 s); exits 0 when the window covers the whole screen. Full screen is
// the window manager's job on X11, so this tells whether it works on a
// display, e.g.:
//   Xvfb :95 -screen 0 1920x1080x24 &  DISPLAY=:95 openbox &
//   DISPLAY=:95 build/tests/scaling/fullscreen_probe [shot.png]
// It then grabs the whole screen and counts the pixels that are not the
// window's colour (0 when the window covers the screen); with a file name it
// also saves the grab.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("fullscreen probe"));
    window.resize(632, 373);
    QPalette palette = window.palette();
    const QColor colour(0, 0, 128);   // unlike any root window or decoration
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();

    QElapsedTimer clock;
    const QString shot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int result = 1;
    QTimer::singleShot(300, &window, [&] {
        std::printf("before: window %dx%d+%d+%d\n", window.width(), window.height(), window.x(), window.y());
        clock.start();
        window.showFullScreen();
        auto *poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&, poll] {
            const QRect screen = window.screen()->geometry();
            const bool filled = window.geometry() == screen && window.isFullScreen();
            if (!filled && clock.elapsed() < 5000)
                return;
            poll->stop();
            std::printf("screen %dx%d+%d+%d\n", screen.width(), screen.height(), screen.x(), screen.y());
            std::printf("window %dx%d+%d+%d frame %dx%d state %s, %lld ms after showFullScreen\n", window.width(),
                        window.height(), window.x(), window.y(), window.frameGeometry().width(),
                        window.frameGeometry().height(), window.isFullScreen() ? "full screen" : "not full screen",
                        static_cast<long long>(clock.elapsed()));
            std::printf("%s\n", filled ? "FILLS THE SCREEN" : "DOES NOT FILL THE SCREEN");
            result = filled ? 0 : 1;
            QTimer::singleShot(500, &window, [&] {
                const QImage grab = window.screen()->grabWindow(0).toImage();
                long long other = 0;
                for (int y = 0; y < grab.height(); ++y)
                    for (int x = 0; x < grab.width(); ++x)
                        other += grab.pixelColor(x, y).rgb() != colour.rgb();
                std::printf("screen grab %dx%d: %lld pixels not the window's colour\n", grab.width(), grab.height(),
                            other);
                if (other != 0)
                    result = 1;
                if (!shot.isEmpty())
                    grab.save(shot);
                app.quit();
            });
        });
        poll->start(20);
    });
    app.exec();
    return result;
}
