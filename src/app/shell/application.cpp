#include "app/shell/application.h"

#include "app/shell/asker.h"
#include "app/shell/mainwindow.h"
#include "app/shell/splash.h"
#include "data/settings.h"

#include <QApplication>

namespace bordro::app {

int runWindows() {
    TFRMSPLASH splash;
    splash.show();
    QApplication::processEvents();

    MessageBoxAsker asker;
    data::SettingsStore settings;
    ShellOptions options;
    options.settings = &settings;
    options.asker = &asker;
    TFRMMENU window(options);
    splash.setVersionText(splashVersionText());
    splash.repaint();
    QApplication::processEvents();

    window.show();
    splash.close();
    if (!window.startUp()) return 0;
    return QApplication::exec();
}

}  // namespace bordro::app
