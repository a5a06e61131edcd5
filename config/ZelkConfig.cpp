// The settings editor's entry: one copy per user, then the main window (with
// its load dialog) until the main window closes.
#include <QApplication>

#include "SingleInstance.h"
#include "VersionInfo.h"
#include "ZelkConfigUnit.h"

int main(int argc, char* argv[])
{
    // Before any window exists: a second copy ends at once and silently,
    // leaving the running one as it is.
    SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldElsewhere)
        return 0;

    QApplication application(argc, argv);
    // No display name: desktops would append it to every window's title, and
    // the dialogs' titles are exactly "Load setting" and "Save setting".
    QApplication::setApplicationName("ZelkConfig");
    QApplication::setApplicationVersion(QString::fromStdString(versionText()));

    TfrmMain frmMain(QApplication::applicationDirPath());
    frmMain.show();
    return QApplication::exec();
}
