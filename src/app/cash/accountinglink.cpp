#include "app/cash/accountinglink.h"

#include "app/shell/asker.h"
#include "data/accounting.h"
#include "data/dataerror.h"
#include "data/paymentorder.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>

namespace bordro::app {

data::AccountingTarget accountingTarget(const WindowContext& context) {
    // The default folder of the accounting database is the main database's folder.
    const QString mainFolder = context.settings
                                   ? context.settings->load(context.today, QCoreApplication::applicationDirPath()).YOL
                                   : QDir::currentPath() + "/DATA";
    const data::AccountingLocation location = data::AccountingSettingsStore().load(mainFolder);
    data::AccountingTarget target;
    target.name = data::accountingDatabaseName(location, context.run.workingYear);
    target.password = data::accountingPassword(context.settings);
    target.layout = location.VTSM.isEmpty() ? QChar(u'1') : location.VTSM.at(0);
    return target;
}

bool MUHIBASEAC(const WindowContext& context, QWidget* parent, bool reconnect, bool quiet) {
    data::AccountingLink* link = context.accounting.get();
    if (!link) {
        if (!quiet && context.asker)
            context.asker->error(parent, QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı"), {});
        return false;
    }
    if (!reconnect && link->isConnected()) return true;
    try {
        if (link->target().name.isEmpty()) link->setTarget(accountingTarget(context));
        link->MUHIBASEAC();
    } catch (const data::DataError& e) {
        // An unreadable password file is reported as the link's failure, with its own words as detail.
        if (!quiet && context.asker)
            context.asker->error(parent, QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı"),
                                 e.message() == QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı")
                                     ? e.detail()
                                     : e.fullText());
        return false;
    }
    // A transfer cut short (between the voucher and the payroll rows) is settled before anything
    // reads either database again.
    if (context.session) {
        try {
            data::resolvePendingTransfers(*context.session, *link);
        } catch (const data::DataError& e) {
            if (context.asker) context.asker->error(parent, e.message(), e.detail());
        }
    }
    return true;
}

}  // namespace bordro::app
