#include "app/shell/application.h"

#include "app/shell/asker.h"
#include "app/shell/mainwindow.h"
#include "app/shell/shutdownrequests.h"
#include "app/shell/splash.h"
#include "data/dataerror.h"
#include "data/firebirdenv.h"
#include "data/settings.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace bordro::app {

bool useTurkishLocale() {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    // Installed once per application object (the application owns and deletes it).
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    installed = translator.release();
    installed->setParent(QCoreApplication::instance());  // lives as long as the application
    return true;
}

void prepareWindowsApplication() {
    if (!useTurkishLocale()) {
        std::fprintf(stderr,
                     "Uyarı: Qt'nin Türkçe çeviri dosyası (qtbase_tr.qm) %s klasöründe bulunamadı; "
                     "standart düğmeler İngilizce görünecek. qt6-translations-l10n paketini kurunuz.\n",
                     qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bordro/bordro.png")));
}

int runWindows() {
    // Listening starts before anything else, so that no request is lost while the program starts.
    ShutdownRequests requests;
    bool requestedEarly = false;
    auto early =
        QObject::connect(&requests, &ShutdownRequests::requested, [&requestedEarly] { requestedEarly = true; });

    TFRMSPLASH splash;
    splash.show();
    QApplication::processEvents();

    MessageBoxAsker asker;
    // The engine's folders are checked before any window opens: with a lock folder that others can
    // empty, two copies of the program could write the same database unaware of each other.
    try {
        data::prepareEmbeddedEngine();
    } catch (const data::DataError& e) {
        splash.close();
        asker.error(nullptr, e.message(), e.detail());
        return 1;
    }
    data::SettingsStore settings;
    ShellOptions options;
    options.settings = &settings;
    options.asker = &asker;
    TFRMMENU window(options);
    // The main window has tried to connect, and the database client has installed its own
    // handlers with its first attempt: ours again.
    requests.listen();
    QObject::disconnect(early);
    QObject::connect(&requests, &ShutdownRequests::requested, &window, &TFRMMENU::shutDownOnRequest);
    // The event loop ends even when another top-level window (a preview) is still open.
    QObject::connect(&window, &TFRMMENU::closedOnRequest, qApp, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    splash.setVersionText(splashVersionText());
    splash.repaint();
    QApplication::processEvents();

    if (requestedEarly) window.shutDownOnRequest();
    if (window.shutdownRequested()) {
        splash.close();
        return 0;
    }
    window.show();
    splash.close();
    const bool started = window.startUp();
    if (window.shutdownRequested()) {
        // A request during the start-up: its dialogs were ended; the window closes now.
        window.close();
        return 0;
    }
    if (!started) return 0;
    return QApplication::exec();
}

}  // namespace bordro::app
