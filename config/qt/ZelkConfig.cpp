// The settings editor's entry: one copy per user, then the main window (with
// its load dialog) on the chosen settings folder until the main window closes.
//   ZelkConfig [FOLDER]    edit FOLDER/Zelk.cfg and the named settings there
#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "SettingsFolder.h"
#include "SingleInstance.h"
#include "VersionInfo.h"
#include "ZelkConfigUnit.h"

namespace {

const char* const Usage =
    "Usage: ZelkConfig [FOLDER]\n"
    "Edits the Zelk chess engine's settings file FOLDER/Zelk.cfg and the named\n"
    "settings beside it. Without FOLDER: the program's own folder when it is\n"
    "writable, else $XDG_CONFIG_HOME/zelk (~/.config/zelk).\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Questions about the program are answered even while a copy runs.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ZelkConfig %s\n", versionText().c_str());
            return 0;
        }
    }

    // Before any window exists: a second copy brings the running one's window
    // forward and ends, leaving its edits as they are.
    SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldElsewhere) {
        SingleInstance::wakeHolder();
        return 0;
    }

    QApplication application(argc, argv);
    // No display name: desktops would append it to every window's title, and
    // the dialogs' titles are exactly "Load setting" and "Save setting".
    QApplication::setApplicationName("ZelkConfig");
    QApplication::setApplicationVersion(QString::fromStdString(versionText()));
    QApplication::setWindowIcon(QIcon::fromTheme("zelkconfig"));

    // Qt has taken its own options out of the arguments by now.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::optional<std::filesystem::path> named;
    if (arguments.size() == 2) named = QFile::encodeName(arguments[1]).toStdString();

    SettingsFolderChoice choice =
        chooseSettingsFolder(named, QFile::encodeName(QApplication::applicationDirPath()).toStdString());
    if (!choice.error.empty()) {
        std::fprintf(stderr, "ZelkConfig: %s\n", choice.error.c_str());
        return 1;
    }

    TfrmMain frmMain(QFile::decodeName(QByteArray::fromStdString(choice.folder.string())));
    frmMain.show();
    std::unique_ptr<QSocketNotifier> laterStarts;
    if (instance.wakeUps() >= 0) {
        laterStarts = std::make_unique<QSocketNotifier>(instance.wakeUps(), QSocketNotifier::Read);
        QObject::connect(laterStarts.get(), &QSocketNotifier::activated, &frmMain, [&] {
            if (!instance.takeWakeUps()) return;
            frmMain.setWindowState(frmMain.windowState() & ~Qt::WindowMinimized);
            frmMain.show();
            frmMain.raise();
            frmMain.activateWindow();
        });
    }
    return QApplication::exec();
}
