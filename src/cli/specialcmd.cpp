/*
 * Implements the "special" command, which computes a month's payroll for a council, committee or
 * deputy unit and can store it. runSpecial reads the options into a Request through commandLine
 * and readRequest. doSpecial then opens the database, checks the working year and that --unit is a
 * unit of the given kind, computes with computeSpecial and prints the table with printRun. With
 * --store it refuses empty or partly refused runs and earlier months, asks before replacing the
 * same month, and calls storeSpecial. kKinds links each option spelling to its kind and unit name,
 * and the two column tables decide what printRun shows.
 */
#include "cli/specialcmd.h"

#include "cli/commands.h"
#include "cli/storesteps.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/payrollstore.h"
#include "data/settings.h"
#include "data/specialpayroll.h"

#include <QCoreApplication>
#include <QDate>

#include <array>
#include <stdexcept>
#include <vector>

namespace bordro::cli {
namespace {

using namespace bordro::data;
using payroll::SpecialKind;

const char* const kUsage =
    "Kullanım: bordro special --kind council|committee|council2|mayor-deputy|deputy --unit BKOD\n"
    "          --year YIL --month AY [--days 30] [--store] [--yes] [--db YOL]\n"
    "\n"
    "Bir meclis, encümen ya da vekalet biriminin ayın bordrosunu hesaplar; her kişinin satırını ve\n"
    "toplamları yazar. --kind birimin türüdür: council meclis (M, bordro türü 5), committee encümen\n"
    "(E, tür 4), council2 OL.MECLİS (O, tür 6), mayor-deputy başkan vekili (V, tür 7), deputy memur\n"
    "vekaleti (K, tür 7). --days başkan vekilinin aylık ücretinin bölündüğü gün sayısıdır (1-31).\n"
    "--store ile birimin ayın bu türdeki kayıtlarının yerine kaydeder; ay daha önce kaydedilmişse\n"
    "soru --yes verilmezse \"Hayır\" ile cevaplanır.\n"
    "YIL çalışma yılı, AY bordro ayıdır (1-6 birinci, 7-12 ikinci yarıyılın oranlarıyla).\n";

// Links an accepted --kind spelling to its kind and to the unit name used in kind-mismatch
// messages.
struct KindName {
    const char* option;
    SpecialKind kind;
    const char* unitName;  // "bir %1 birimi"
};
const KindName kKinds[] = {
    {"council", SpecialKind::council, "meclis"},
    {"committee", SpecialKind::committee, "encümen"},
    {"council2", SpecialKind::council2, "OL.MECLİS"},
    {"mayor-deputy", SpecialKind::mayorDeputy, "başkan vekalet"},
    {"deputy", SpecialKind::deputy, "memur vekalet"},
};

// When no entry matches, the first entry (council) is returned.
const KindName& kindName(SpecialKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// Zero in unit, year or month means not given; readRequest rejects those before doSpecial runs.
struct Request {
    SpecialKind kind = SpecialKind::council;
    int unit = 0;
    int year = 0;
    int month = 0;
    payroll::SpecialOptions options;
    bool store = false;
    bool yes = false;
    QString db;
};

QString amount(Currency value) { return QString::fromStdString(formatAmount(value)); }

QString monthText(int month) { return QString::fromUtf8(std::string(monthName(month))); }

QString title(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return QStringLiteral("Meclis Oturum Ücretleri Bordrosu");
    case SpecialKind::committee: return QStringLiteral("Encümen Huzur Hakkı Bordrosu");
    case SpecialKind::council2: return QStringLiteral("Meclis Üyesi Huzur Hakkı Bordrosu");
    case SpecialKind::mayorDeputy: return QStringLiteral("Başkan Vekalet Ücreti");
    case SpecialKind::deputy: return QStringLiteral("Memur Vekalet Ücreti");
    }
    return {};
}

// "MECLİS BORDROSU", ... for the question before a store that replaces the month's rows.
QString upperName(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return QStringLiteral("MECLİS BORDROSU");
    case SpecialKind::committee: return QStringLiteral("ENCÜMEN BORDROSU");
    case SpecialKind::council2: return QStringLiteral("OL.MECLİS BORDROSU");
    case SpecialKind::mayorDeputy: return QStringLiteral("BAŞKAN VEKALET BORDROSU");
    case SpecialKind::deputy: return QStringLiteral("MEMUR VEKALET BORDROSU");
    }
    return {};
}

// The amount columns of the printed lines, the titles first; the totals line adds up each, except
// the fee per count, which is a rate and not an amount paid (its column stays blank there).
struct AmountColumn {
    const char* title;
    Currency payroll::SpecialResult::*field;
    bool summed = true;
};
// Used for every kind except deputy; only the first column, the fee per count, is left unsummed.
const AmountColumn kFeeColumns[] = {
    {"Ücret", &payroll::SpecialResult::OTRUCR, false}, {"Diğer", &payroll::SpecialResult::KAZ1},
    {"Gelir Top.", &payroll::SpecialResult::GELTOP}, {"Gel.Ver.", &payroll::SpecialResult::GELVER},
    {"Dam.Ver.", &payroll::SpecialResult::DAMVER},   {"İcra", &payroll::SpecialResult::ICRA},
    {"Yemek Kes.", &payroll::SpecialResult::KES1},   {"Kişi Borcu", &payroll::SpecialResult::KES2},
    {"Kes.Top.", &payroll::SpecialResult::KESTOP},   {"Net", &payroll::SpecialResult::MAAS},
};
// Columns for the deputy kind only; every one of them is summed.
const AmountColumn kDeputyColumns[] = {
    {"Gösterge", &payroll::SpecialResult::AYTUT},   {"Ek Gös.", &payroll::SpecialResult::EGOSTUT},
    {"O.H.T.", &payroll::SpecialResult::OZHIZTAZ},  {"Ek Taz.", &payroll::SpecialResult::EKTAZ},
    {"Yan Ödeme", &payroll::SpecialResult::YANOD},  {"MYO İşv.", &payroll::SpecialResult::MYOI},
    {"GSS İşv.", &payroll::SpecialResult::GSSI},    {"Gelir Top.", &payroll::SpecialResult::GELTOP},
    {"Gel.Ver.", &payroll::SpecialResult::GELVER},  {"Dam.Ver.", &payroll::SpecialResult::DAMVER},
    {"MYO Kişi", &payroll::SpecialResult::MYOP},    {"GSS Kişi", &payroll::SpecialResult::GSSP},
    {"Kes.Top.", &payroll::SpecialResult::KESTOP},  {"Net", &payroll::SpecialResult::MAAS},
};

// The header of the column showing the result's OTURUM count: months for council, counts for
// committee and council2, days for both deputy kinds.
QString countTitle(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return QStringLiteral("Ay");
    case SpecialKind::committee:
    case SpecialKind::council2: return QStringLiteral("Sayı");
    case SpecialKind::mayorDeputy:
    case SpecialKind::deputy: return QStringLiteral("Gün");
    }
    return {};
}

// Every person's line in list order, then "TOPLAM" with the sum of each column of those lines.
// A person whose card cannot be paid is shown with the reason and counts with zeros.
void printRun(const SpecialRun& run, QTextStream& out) {
    const SpecialKind kind = run.unit.kind;
    const bool deputy = kind == SpecialKind::deputy;
    // Both pointers come from the same table, so end - begin is that table's column count.
    const AmountColumn* begin = deputy ? std::begin(kDeputyColumns) : std::begin(kFeeColumns);
    const AmountColumn* end = deputy ? std::end(kDeputyColumns) : std::end(kFeeColumns);
    constexpr int kWidth = 14;

    out << title(kind) << "   Dönem: 15 " << monthText(run.period.month) << " " << run.period.year
        << "   Birim: " << run.unit.BKOD << " " << run.unit.BIRIM;
    // The day count matters only to the mayor-deputy fee, so only that title shows it.
    if (kind == SpecialKind::mayorDeputy) out << "   Gün Sayısı: " << run.options.dayCount;
    out << "\n";
    out << QStringLiteral("S.No").rightJustified(5) << "  " << QStringLiteral("Adı Soyadı").leftJustified(30)
        << countTitle(kind).rightJustified(6);
    for (const AmountColumn* c = begin; c != end; ++c) out << QString::fromUtf8(c->title).rightJustified(kWidth);
    out << "\n";

    // One running total per column, in column order.
    std::vector<Currency> totals(static_cast<std::size_t>(end - begin));
    int number = 0;
    long long counts = 0;
    for (const SpecialLine& line : run.lines) {
        // Refused persons still take a row number, so numbering matches list order. Names are cut
        // to 30 characters to keep the columns aligned.
        out << QString::number(++number).rightJustified(5) << "  " << line.input.ADSOY.left(30).leftJustified(30);
        // A refused line prints its reason instead of amounts and adds nothing to the counts or
        // totals.
        if (!line.refusal.isEmpty()) {
            out << "  HESAPLANAMADI: " << line.refusal << "\n";
            continue;
        }
        out << QString::number(line.result.OTURUM).rightJustified(6);
        // Counts are summed in a long long so many lines cannot overflow an int.
        counts += line.result.OTURUM;
        std::size_t i = 0;
        for (const AmountColumn* c = begin; c != end; ++c, ++i) {
            const Currency value = line.result.*(c->field);
            totals[i] += value;
            out << amount(value).rightJustified(kWidth);
        }
        out << "\n";
    }
    out << QString().rightJustified(5) << "  " << QStringLiteral("TOPLAM").leftJustified(30)
        << QString::number(counts).rightJustified(6);
    std::size_t i = 0;
    for (const AmountColumn* c = begin; c != end; ++c, ++i)
        out << (c->summed ? amount(totals[i]) : QString()).rightJustified(kWidth);
    out << "\n";
}

int doSpecial(const Request& r, const CommandLine& line, QTextStream& out, QTextStream& err) {
    SettingsStore settings;
    const UserSettings user = settings.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    Database database(QStringLiteral("bordro-special"));
    if (const int code = openCommandDatabase(database, r.db, settings, user, err); code != kOk) return code;
    const auto db = database.db();
    // Only a storing run registers for end requests; endRequestedBeforeStore checks them below.
    if (r.store) noteEndRequests();
    const Institution institution = readInstitution(db);
    if (notWorkingYear(institution, r.year, err)) return kFailed;
    // A code that matches no active special unit is a usage error, not a data error.
    const std::optional<SpecialUnit> unit = loadSpecialUnit(db, r.unit);
    if (!unit)
        return line.usageError(QStringLiteral("DİKKAT! %1 kodlu etkin bir meclis, encümen ya da vekalet birimi yok; "
                                              "--unit böyle bir birimin kodunu (BKOD) ister.")
                                   .arg(r.unit),
                               err);
    // A mismatch names the unit's real kind and the --kind value it needs. For example, --kind
    // council on a committee unit says it is "bir encümen birimi" and suggests "--kind committee".
    if (unit->kind != r.kind) {
        const KindName& k = kindName(unit->kind);
        return line.usageError(QStringLiteral("DİKKAT! %1 kodlu birim (%2) bir %3 birimi; bu birimin bordrosu "
                                              "--kind %4 ile hesaplanır.")
                                   .arg(QString::number(r.unit), unit->BIRIM, QString::fromUtf8(k.unitName),
                                        QString::fromLatin1(k.option)),
                               err);
    }

    // The half year is derived from the month: months 1 to 6 take the first half-year's rates and
    // 7 to 12 the second.
    const SpecialPeriod period{r.year, QChar(QLatin1Char(halfYearOf(r.month))), r.month};
    const SpecialRun run = computeSpecial(db, period, *unit, r.options);
    if (run.rates.ratesMissing) err << QString::fromUtf8(payroll::RateContext::kRatesMissingWarning) << "\n";
    if (run.lines.empty()) err << "Birimde bordrosu hesaplanacak kişi yok.\n";
    // Each refused person is reported on standard error before the table, which is why err is
    // flushed before printRun.
    bool refused = false;
    for (const SpecialLine& l : run.lines) {
        if (l.refusal.isEmpty()) continue;
        refused = true;
        err << "bordro: DİKKAT! " << l.input.ADSOY.trimmed() << " (Sicil No " << l.input.PKOD
            << ") hesaplanamadı: " << l.refusal << "\n";
    }
    err.flush();
    printRun(run, out);
    out.flush();
    // Without --store the table is still printed, but any refused person makes the command fail.
    if (!r.store) return refused ? kFailed : kOk;

    // Storing is refused when no person was computed or when any person was refused, so stored
    // rows are never partial.
    if (nothingToStore(run.lines.empty(), err)) return kFailed;
    if (refused) {
        err << "Hesaplanamayan kişiler olduğundan bordro kaydedilmedi; kartlarını düzeltip yeniden deneyiniz. Önceki "
               "kayıtlar olduğu gibi duruyor.\n";
        return kFailed;
    }
    // A later month's payroll of the kind in the unit cannot be redone for an earlier month; the
    // month's own rows are replaced only when the officer says so.
    const std::optional<int> last = lastSpecialMonth(db, r.year, r.unit, r.kind);
    if (last && r.month < *last) {
        err << "bordro: " << kEarlierMonthMessage << "\n"
            << "(" << r.year << " yılında " << monthText(*last) << " ayının bordrosu kayıtlı.) Bordro kaydedilmedi.\n";
        return kFailed;
    }
    // The question is answered by --yes alone; without it replaceConfirmed fails and nothing is
    // written.
    if (last && r.month == *last &&
        !replaceConfirmed(QStringLiteral("D İ K K A T %1 AYI %2 YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR")
                              .arg(monthText(r.month), upperName(r.kind)),
                          r.yes, err))
        return kFailed;
    if (endRequestedBeforeStore(err)) return kFailed;
    SpecialStoreRequest request;
    request.auditOn = institution.auditOn();
    request.user = {user.USR, QStringLiteral("bordro special")};
    const int stored = storeSpecial(db, run, request);
    // The net shown is summed from the computed lines, not read back from storage.
    Currency net;
    for (const SpecialLine& l : run.lines) net += l.result.MAAS;
    out << title(r.kind) << " kaydedildi: " << stored << " kişi. Net ödeme: " << amount(net) << "\n";
    return kOk;
}

CommandLine commandLine() {
    return CommandLine(
        kUsage,
        {{"kind", "TÜR", "Birimin türü: council, committee, council2, mayor-deputy ya da deputy."},
         {"unit", "BKOD", "Meclis, encümen ya da vekalet biriminin kodu."},
         {"year", "YIL", "Çalışma yılı."},
         {"month", "AY", "Bordro ayı (1-12); oranların yarıyılı bu aydan bulunur."},
         {"days", "GÜN", "Başkan vekilinin ücretinde ayın gün sayısı (1-31, varsayılan 30)."},
         {"store", {}, "Hesaplanan bordroyu kaydeder."},
         {"yes", {}, "Kayıt sorusunu Evet ile cevaplar (yalnızca --store ile)."},
         {"db", "YOL", "Veritabanı (verilmezse ayarlardaki).", "--db seçeneği bir veritabanı yolu ister."}},
        QStringLiteral("bordro special: "));
}

// The values of the options read by `line`; an error text when one is missing or cannot be used.
QString readRequest(const CommandLine& line, Request& r) {
    // The kind is trimmed and then matched exactly against the option spellings, so case matters.
    if (!line.isSet("kind")) return QStringLiteral("--kind verilmelidir (council, committee, council2, mayor-deputy "
                                                   "ya da deputy).");
    const QString kind = line.value("kind").trimmed();
    bool known = false;
    for (const KindName& k : kKinds)
        if (kind == QLatin1String(k.option)) {
            r.kind = k.kind;
            known = true;
        }
    if (!known)
        return QStringLiteral("Bilinmeyen birim türü: %1 (council, committee, council2, mayor-deputy ya da deputy).")
            .arg(kind);
    if (QString e = yearOption(line, r.year); !e.isEmpty()) return e;
    if (QString e = monthOption(line, r.month); !e.isEmpty()) return e;
    std::optional<int> unit;
    if (QString e = unitOption(line, unit); !e.isEmpty()) return e;
    // unitOption leaves `unit` empty when --unit is absent, so this one check reports any of the
    // three required options missing.
    if (!unit || r.year == 0 || r.month == 0) return QStringLiteral("--unit, --year ve --month verilmelidir.");
    r.unit = *unit;
    // Without --days the default day count in the options stays in place.
    if (line.isSet("days")) {
        const QString value = line.value("days").trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok) return QStringLiteral("--days bir gün sayısı ister: %1").arg(line.value("days"));
        r.options.dayCount = n;
    }
    // A non-empty text from invalidSpecialOptions gives the reason the day count cannot be used,
    // for example a value outside 1 to 31.
    if (const char* invalid = payroll::invalidSpecialOptions(r.options); *invalid != '\0')
        return QStringLiteral("--days: %1").arg(QString::fromUtf8(invalid));
    r.db = line.value("db");
    r.store = line.isSet("store");
    r.yes = line.isSet("yes");
    // --yes only answers store questions, so it is rejected without --store.
    if (r.yes && !r.store) return QStringLiteral("--yes yalnızca --store ile kullanılır.");
    return {};
}

}  // namespace

int runSpecial(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line = commandLine();
    if (const auto code = line.parse(args, out, err)) return *code;
    Request request;
    if (const QString error = readRequest(line, request); !error.isEmpty()) return line.usageError(error, err);
    try {
        return doSpecial(request, line, out, err);
    } catch (const std::invalid_argument& e) {
        err << "bordro: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    } catch (const DataError& e) {
        // commandFailed is told whether a store was requested, so its message can depend on
        // whether rows could have been written.
        return commandFailed(e, request.store, err);
    }
}

}  // namespace bordro::cli
