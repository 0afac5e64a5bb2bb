#include <QIcon>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "Fonts.h"
#include "FromCsvCommand.h"
#include "QtJapanese.h"
#include "TApplication.h"
#include "TForm_Main.h"

int main(int argc, char** argv) {
    // Command-line use (--check, --from-csv, --help, --version) needs no display.
    if (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args[0] == "--from-csv") return RunFromCsvCommand(args, std::cout, std::cerr);
        return RunCheckCommand(args, std::cout, std::cerr);
    }

    TApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    QApplication::setApplicationName(QStringLiteral("Drubo for Win"));
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    InstallFontSubstitutions();
    InstallQtJapaneseTranslation();

    try {
        TForm_Main mainWindow;
        mainWindow.show();
        app.exec();
    } catch (const std::exception& e) {
        TApplication::ShowError(QString::fromUtf8(e.what()));
    }
    return 0;
}
