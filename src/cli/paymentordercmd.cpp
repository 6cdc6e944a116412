/*
 * Runs the payment-order command. readRequest checks the options into a Request. runPaymentOrder
 * opens the payroll database, completes the request from the institution record and tries to reach
 * the accounting database, then refuses when the period has no saved payroll rows or no cash
 * definitions. It builds the order, prints its lines and totals, and can write the PDF form. With
 * --transfer it prints the window's questions, answered only by --yes, and then writes the order
 * to accounting as a journal voucher. If the accounting link fails, the order is built without
 * budget codes and any transfer ends with kFailed.
 */
#include "cli/paymentordercmd.h"

#include "cli/commands.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/accounting.h"
#include "data/cashdefinitions.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/paymentorder.h"
#include "data/paymentorderprint.h"
#include "data/settings.h"
#include "data/storedmonths.h"
#include "reports/paymentorderform.h"
#include "reports/preview.h"
#include "reports/report.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <exception>
#include <string>

namespace bordro::cli {
namespace {

const char* const kPaymentOrderUsage =
    "Kullanım: bordro payment-order --mode 1..9 --year YIL --month AY [--unit BKOD] [--person PKOD]\n"
    "                               [--pdf DOSYA] [--transfer --yes] [--db YOL] [--accounting-db YOL]\n"
    "\n"
    "Kaydedilmiş bir bordronun ödeme emrini birimin nakit tanımlarından hazırlar; satırlarını\n"
    "(hesap, bütçe kodları, borç, alacak, açıklama) ve beş toplamı yazar. --pdf ile ödeme emri\n"
    "belgesini PDF dosyasına yazar; --transfer --yes ile muhasebe programına yevmiye fişi olarak\n"
    "aktarır (--yes verilmezse hiçbir şey aktarılmaz).\n"
    "Türler: 1 Maaş (birimin aylık bordrosu; --unit gerekir, --person ile tek kişi), 2 Fark,\n"
    "3 Ek Ödeme, 4 Encümen, 5 Meclis, 6 Olağanüstü Meclis, 7 Vekalet (3..7 için --unit gerekir),\n"
    "8 Birleşik (bütün düzenli birimler; birim verilmezse ödeme birimi), 9 Enflasyon Farkı.\n"
    "2 ve 9'da --unit verilmezse bütün birimlerin fark bordrosu toplanır.\n"
    "Muhasebe veritabanı --accounting-db ile, verilmezse muhasebe ayarlarından (YOL verilmemişse\n"
    "bordro veritabanının klasörü) bulunur. Bağlanılamazsa ödeme emri bütçe kodları olmadan yazılır\n"
    "ve aktarılmaz.\n";

// Both questions are printed word for word as the window asks them, followed by the answer that
// --yes gives.
const QString kTransferQuestion =
    QStringLiteral("DİKKAT! Hesaplanan değerler muhasebe programına aktarılacaktır. Onaylıyormusunuz");
const QString kRewriteQuestion =
    QStringLiteral("DİKKAT! Bu Bordro için Muhasebeye Aktarma Yapılmıştır. Onaylıyormusunuz");

QString amountText(Currency amount) { return QString::fromStdString(formatAmount(amount)); }
QString monthText(int month) { return QString::fromUtf8(std::string(monthName(month))); }

// order carries mode, year, month, unit and person. unitGiven is needed because order.unit holds 0
// when --unit is absent, so that case cannot be told from the unit field alone.
struct Request {
    data::PaymentOrderRequest order;
    bool unitGiven = false;
    QString pdf, db, accountingDb;
    bool transfer = false, yes = false;
};

QString readRequest(const CommandLine& line, Request& r) {
    std::optional<int> unit;
    for (const QString& error :
         {yearOption(line, r.order.year), monthOption(line, r.order.month), unitOption(line, unit)})
        if (!error.isEmpty()) return error;
    if (!line.isSet("mode")) return QStringLiteral("--mode verilmedi (1..9).");
    bool ok = false;
    r.order.mode = line.value("mode").trimmed().toInt(&ok);
    // The mode must parse as a number in 1..9; for example, "10" or "x" is refused with its raw
    // text.
    if (!ok || r.order.mode < 1 || r.order.mode > 9)
        return QStringLiteral("--mode 1 ile 9 arasında bir ödeme emri türü ister: %1").arg(line.value("mode"));
    if (r.order.year == 0) return QStringLiteral("--year verilmedi.");
    if (!line.isSet("month")) return QStringLiteral("--month verilmedi.");
    r.unitGiven = unit.has_value();
    // A missing unit is stored as 0. Modes 2 and 9 then total every unit, as the usage text says,
    // and mode 8 later gets MODEMEBKOD.
    r.order.unit = unit.value_or(0);
    const int mode = r.order.mode;
    // Modes 1 and 3 to 7 cannot run without a unit; modes 2, 8 and 9 may leave it out.
    if ((mode == 1 || (mode >= 3 && mode <= 7)) && !unit)
        return QStringLiteral("--mode %1 için --unit verilmelidir.").arg(mode);
    if (line.isSet("person")) {
        // A single person makes sense only for the monthly payroll, mode 1.
        if (mode != 1) return QStringLiteral("--person yalnızca --mode 1 ile verilebilir.");
        const int person = line.value("person").trimmed().toInt(&ok);
        if (!ok || person <= 0)
            return QStringLiteral("--person birimdeki bir personel kodu (PKOD) ister: %1").arg(line.value("person"));
        r.order.person = person;
    }
    r.pdf = line.value("pdf");
    r.db = line.value("db");
    r.accountingDb = line.value("accounting-db");
    r.transfer = line.isSet("transfer");
    r.yes = line.isSet("yes");
    // --transfer without --yes is allowed. The questions are then printed and answered no, so
    // nothing is transferred.
    if (r.yes && !r.transfer) return QStringLiteral("--yes yalnızca --transfer ile verilir.");
    return {};
}

// Prints a question of the window and the answer --yes gives.
bool answered(const QString& question, bool yes, QTextStream& err) {
    // The question and its answer go to err, which keeps out limited to the order itself.
    err << question << "\n" << (yes ? "Evet (--yes)\n" : "Hayır (--yes verilmedi)\n");
    return yes;
}

QString joined(const QString& a, const QString& b, const QString& c, const QString& d) {
    // If all four parts are empty the result is "-". Otherwise every part is joined, empty ones
    // included, so "a", "", "c", "" gives "a..c.".
    if (a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty()) return QStringLiteral("-");
    return QStringList{a, b, c, d}.join(QLatin1Char('.'));
}

void printOrder(const data::PaymentOrder& order, const QString& what, QTextStream& out) {
    out << "Ödeme emri: " << what << "\n";
    // A negative field width in arg pads on the right, giving left-aligned text columns; 15
    // right-aligns the amounts. Longer values widen their column rather than being cut.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg(QStringLiteral("Hesap"), -16)
               .arg(QStringLiteral("Kurumsal"), -12)
               .arg(QStringLiteral("Fonksiyonel"), -12)
               .arg(QStringLiteral("FT"), -3)
               .arg(QStringLiteral("Ekonomik"), -12)
               .arg(QStringLiteral("Borç"), 15)
               .arg(QStringLiteral("Alacak"), 15)
               .arg(QStringLiteral("Açıklama"));
    for (const data::PaymentOrderLine& l : order.lines) {
        QString description = l.ACIK;
        if (l.CKOD) description += QStringLiteral(" (Cari %1)").arg(*l.CKOD);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(l.HESNO, -16)
                   .arg(joined(l.K1, l.K2, l.K3, l.K4), -12)
                   .arg(joined(l.F1, l.F2, l.F3, l.F4), -12)
                   .arg(l.FT.isEmpty() ? QStringLiteral("-") : l.FT, -3)
                   .arg(joined(l.E1, l.E2, l.E3, l.E4), -12)
                   .arg(amountText(l.BORC), 15)
                   .arg(amountText(l.ALACAK), 15)
                   .arg(description);
    }
    const data::PaymentOrderTotals& t = order.totals;
    out << "Tahakkuk Toplamı: " << amountText(t.accrual) << "\n"
        << "Borç Toplamı: " << amountText(t.debit) << "\n"
        << "Alacak Toplamı: " << amountText(t.credit) << "\n"
        << "Kesinti Toplamı: " << amountText(t.deduction) << "\n"
        << "Ödenecek Çekler: " << amountText(t.cheque) << "\n";
    // A journal number above 0 is what marks an order as already transferred; the same test
    // decides the rewrite question below.
    if (order.journalNumber > 0) out << "Yevmiye Numarası: " << order.journalNumber << "\n";
}


}  // namespace

int runPaymentOrder(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kPaymentOrderUsage,
                     {{"mode", "TÜR", "Ödeme emri türü 1..9."}, yearHelp(), monthHelp(),
                      {"unit", "BKOD", "Birim kodu (1 ve 3..7 için gerekir; 8'de ödeme birimi)."},
                      {"person", "PKOD", "Tek kişi: birimdeki personel kodu (yalnızca 1)."},
                      {"pdf", "DOSYA", "Ödeme emri belgesini bu PDF dosyasına yazar."},
                      {"transfer", {}, "Muhasebe programına yevmiye fişi olarak aktarır (--yes ile)."},
                      {"yes", {}, "Aktarma sorularını Evet ile cevaplar."}, databaseHelp(),
                      {"accounting-db", "YOL", "Muhasebe veritabanı (verilmezse muhasebe ayarlarından)."}},
                     QStringLiteral("bordro payment-order: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    Request r;
    if (const QString error = readRequest(line, r); !error.isEmpty()) return line.usageError(error, err);
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-payment-order"));
        if (const int code = openCommandDatabase(database, r.db, store, settings, err); code != kOk) return code;
        const QSqlDatabase db = database.db();
        const data::Institution institution = data::readInstitution(db);
        data::PaymentOrderRequest& request = r.order;
        request.ASUCISTISNA = institution.ASUCISTISNA;
        // For mode 8 without --unit, the payment unit comes from the institution record. A unit
        // that was given, even 0, is kept.
        if (request.mode == 8 && !r.unitGiven) request.unit = institution.MODEMEBKOD;
        const QString year = QString::number(request.year);

        // The accounting database: named, or where the accounting settings say (the main
        // database's folder when they name none).
        data::AccountingLink link(QStringLiteral("bordro-payment-order-accounting"));
        // The accounting database name comes from --accounting-db. Otherwise it comes from the
        // accounting settings, loaded from the folder of --db or from settings.YOL when --db is
        // absent, together with the year.
        QString accountingName = r.accountingDb;
        if (accountingName.isEmpty()) {
            const QString mainFolder =
                r.db.isEmpty() ? settings.YOL : QFileInfo(r.db).absolutePath();
            const data::AccountingSettingsStore accountingStore;
            accountingName = data::accountingDatabaseName(accountingStore.load(mainFolder), year);
        }
        bool linked = false;
        QString linkFailure;
        // A failed connection is caught as a DataError and kept as text. It stops the command only
        // when --transfer was asked for.
        try {
            link.setTarget({accountingName, data::accountingPassword(&store), u'1'});
            link.MUHIBASEAC();
            linked = true;
        } catch (const data::DataError& e) {
            linkFailure = e.fullText();
        }
        if (!linked) {
            err << "bordro: " << linkFailure << "\n"
                << "DİKKAT! Ödeme emri bütçe kodları olmadan hazırlanıyor; muhasebeye aktarılamaz.\n";
            // A transfer needs the link, so it fails here before any payroll data is read.
            if (r.transfer) {
                err << "Hiçbir şey aktarılmadı.\n";
                return kFailed;
            }
        } else {
            // A transfer cut short earlier is settled on both sides before anything is read.
            if (const int settled = data::resolvePendingTransfers(db, link); settled > 0)
                err << "Yarım kalan " << settled << " aktarma işlemi tamamlandı.\n";
        }

        const QString kindText = data::cashKindText(request.mode);
        QString unitName;
        // If several rows share the unit code, the last one's name is used; no match leaves the
        // name empty and the brackets out.
        for (const data::UnitSignatoryRow& u : data::readUnitSignatories(db))
            if (u.BKOD == request.unit) unitName = u.BIRIM;
        QString what = QStringLiteral("%1 yılı %2 ayı, %3").arg(year, monthText(request.month), kindText);
        // For example, unit 3 named X gives ", 3 kodlu birim (X)", and unit 0 gives ", bütün
        // birimler".
        what += request.unit > 0 ? QStringLiteral(", %1 kodlu birim%2")
                                       .arg(request.unit)
                                       .arg(unitName.isEmpty() ? QString() : " (" + unitName + ")")
                                 : QStringLiteral(", bütün birimler");
        if (request.person) what += QStringLiteral(", %1 kodlu kişi").arg(*request.person);

        // Without saved payroll rows for this request there is nothing to order, so the command
        // stops before building anything.
        if (data::countOrderPayrollRows(db, request) == 0) {
            err << "bordro: DİKKAT! " << what << " için kaydedilmiş bordro yok.\n";
            return kFailed;
        }
        // The cash lines are looked up by unit, by the definition kind that matches the mode, and
        // by year. With none, the order would have no lines.
        if (data::readCashLines(db, request.unit, data::cashDefinitionKind(request.mode), year).empty()) {
            err << "bordro: DİKKAT! " << what << " için " << year << " yılının nakit tanımları ("
                << data::cashDefinitionKind(request.mode) << " türü) yok.\n";
            return kFailed;
        }
        // The link is passed only when connected; a null link builds the order without budget
        // codes. Each budget-line error text has its carriage returns turned into line breaks so
        // it prints on separate lines.
        const data::PaymentOrder order = data::buildPaymentOrder(db, linked ? &link : nullptr, request);
        for (const QString& e : order.budgetLineErrors) err << QString(e).replace(QLatin1Char('\r'), QLatin1Char('\n')) << "\n";
        printOrder(order, what, out);
        // out and err are separate streams, so out is flushed to print the order before the PDF
        // line and the questions that go to err.
        out.flush();

        const QDate today = QDate::currentDate();
        if (!r.pdf.isEmpty()) {
            // The same values the order window prints: signatories, payee, accounting unit.
            const data::PaymentOrderPrintValues values = data::readPaymentOrderPrintValues(
                db, linked ? &link : nullptr, request.unit, order.header.KURAD, order.header.BKOD5, order.header.CKOD,
                year);
            const reports::PaymentOrderForm form(
                reports::paymentOrderPrint(values, request.year, today, order.header.SAYAD, order.header.EKLER),
                order.lines, order.totals);
            reports::writePdf(form, r.pdf);
            out << "Ödeme emri belgesi yazıldı: " << r.pdf << "\n";
        }

        if (r.transfer) {
            // A zero accrual means no salary was computed, so nothing is transferred.
            if (order.totals.accrual.isZero()) {
                err << "bordro: DİKKAT Maaş Yapılmamış..\nHiçbir şey aktarılmadı.\n";
                return kFailed;
            }
            // Both questions of the window, each with the answer --yes gives; the second only for a
            // payroll that carries a journal number already.
            bool yes = answered(kTransferQuestion, r.yes, err);
            if (order.journalNumber > 0) {
                yes = answered(kRewriteQuestion, r.yes, err) && yes;
                if (yes) err << "Yevmiye " << order.journalNumber << " numaralı fiş yeniden yazılacak.\n";
            }
            // The questions and answers are flushed before the transfer starts, so they are
            // visible even if the transfer throws.
            err.flush();
            if (!yes) {
                err << "Hiçbir şey aktarılmadı.\n";
                return kFailed;
            }
            // The voucher is dated today and takes its payee and unit fields from the order's
            // header.
            const data::VoucherHeader header{today, order.header.BKOD5, order.header.CKOD, order.header.SAYAD,
                                             order.header.EKLER};
            const data::TransferResult result =
                data::transferPaymentOrder(db, link, order, order.lines, order.totals, header);
            out << (result.rewritten ? "Muhasebeye yeniden aktarıldı: " : "Muhasebeye aktarıldı: ") << "yevmiye "
                << result.journalNumber << ", fiş " << result.voucherNumber << ", " << result.linesWritten
                << " satır; " << result.payrollRowsStamped << " bordro satırına yevmiye numarası yazıldı.\n";
        }
        // Reached only after every step succeeded; the early returns above leave the link and the
        // database to their destructors.
        link.disconnect();
        database.close();
        return kOk;
    } catch (const std::exception& e) {
        // Any std::exception thrown after parsing is reported through failed(), which supplies the
        // exit code.
        return failed(e, err);
    }
}

}  // namespace bordro::cli
