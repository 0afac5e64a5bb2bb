#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "DataFolder.h"
#include "Fonts.h"
#include "FromCsvCommand.h"
#include "FullScreenSwitch.h"
#include "QtJapanese.h"
#include "TApplication.h"
#include "PadLimits.h"
#include "PadPanel.h"
#include "PadServer.h"
#include "TForm_Main.h"

namespace {

// Options of the game's windows, as opposed to the commands that start with
// "--" too.
struct WindowOptions {
    bool FullScreen = false;
    bool Pads = false;                              // --pads[=PORT]
    uint16_t PadsPort = PadLimits::kDefaultPort;
    std::string BadOption;                          // a window option given wrongly
};

// PORT of --pads=PORT: a whole number 1..65535, digits only.
bool ParsePort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::stoi(text);
    if (value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// Takes the window options from the front of the arguments; false when the
// first argument is none of them.
bool ParseWindowOption(const std::string& arg, WindowOptions& options) {
    if (arg == "--fullscreen") {
        options.FullScreen = true;
        return true;
    }
    if (arg == "--pads" || arg.rfind("--pads=", 0) == 0) {
        options.Pads = true;
        if (arg.size() > 6 && !ParsePort(arg.substr(7), options.PadsPort)) options.BadOption = arg;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    WindowOptions windowOptions;
    int first = 1;
    while (first < argc && ParseWindowOption(argv[first], windowOptions)) ++first;
    if (!windowOptions.BadOption.empty()) {
        std::cerr << "drubo: " << windowOptions.BadOption
                  << ": ポート番号は 1 から 65535 までの数で指定してください（例: --pads=8765）。\n";
        return 2;
    }
    // Command-line use (--check, --from-csv, --help, --version) needs no display.
    if (first == 1 && argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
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
        // The slot list, the settings and the players' own cue files live in
        // the data folder; the game works in it, as a portable copy always did.
        const std::string dataFolder =
            OpenGameDataFolder(QFile::encodeName(QDir::currentPath()).toStdString(),
                               QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                   .toStdString());
        QDir::setCurrent(QFile::decodeName(dataFolder.c_str()));
        TForm_Main mainWindow(dataFolder, QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
        if (windowOptions.FullScreen) mainWindow.SetFullScreenChosen(true);
        // The join address goes to standard output, one line, for whoever
        // started the game to pass on.
        if (windowOptions.Pads) {
            if (mainWindow.SwitchPadsOn(windowOptions.PadsPort))
                std::cout << mainWindow.Pads().Server().joinAddress().toStdString() << std::endl;
            else
                std::cerr << "drubo: 回答パッドを始められませんでした（ポート " << windowOptions.PadsPort << "）。\n";
        }
        FullScreenSwitch::ShowAsChosen(&mainWindow);
        app.exec();
    } catch (const std::exception& e) {
        TApplication::ShowError(QString::fromUtf8(e.what()));
    }
    return 0;
}
