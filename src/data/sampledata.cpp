#include "data/sampledata.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"
#include "payroll/special.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <map>

namespace bordro::data {
namespace {

// A small deterministic generator, so that a sample of the same size is always the same.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint32_t state_;
};

// Moves a generator so that its next value comes after the highest key `maxQuery` finds. The
// generator's name is one of this file's constants, never a value from outside.
void advanceGenerator(const QSqlDatabase& db, const char* generator, const char* maxQuery) {
    const qint64 highest = scalar(db, QString::fromLatin1(maxQuery)).toLongLong();
    const qint64 current =
        scalar(db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(generator))).toLongLong();
    if (highest > current) {
        scalar(db, QStringLiteral("SELECT GEN_ID(%1, CAST(? AS BIGINT)) FROM RDB$DATABASE").arg(QLatin1String(generator)),
               {highest - current});
    }
}

// A well-formed T.C. identity number for sample person `p`: nine digits from the person's number,
// then the two check digits.
QString sampleIdentityNumber(int p) {
    const QString nine = QString::number(100000000 + p * 7919);
    int odd = 0, even = 0, all = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = nine[i].digitValue();
        (i % 2 == 0 ? odd : even) += d;
        all += d;
    }
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    const int eleventh = (all + tenth) % 10;
    return nine + QString::number(tenth) + QString::number(eleventh);
}

// A well-formed Turkish IBAN for an account of the sample's bank: "TR", the two check digits of
// ISO 13616 (98 minus the remainder by 97 of the account text with "TR00" moved to its end and the
// letters written as numbers, T = 29 and R = 27), the bank code 99999 (no real bank has it), the
// reserved digit 0 and the sixteen-digit account number.
QString sampleIban(const QString& account16) {
    const QString bban = QStringLiteral("99999") + "0" + account16;
    const QString digits = bban + "2927" + "00";
    int remainder = 0;
    for (const QChar c : digits) remainder = (remainder * 10 + c.digitValue()) % 97;
    return "TR" + QString::number(98 - remainder).rightJustified(2, QChar('0')) + bban;
}

// The first names of the sample with the gender they are given to: 'E' (Erkek) or 'K' (Kadın);
// 0 for the names given to both, whose gender the dice choose.
struct FirstName {
    const char* name;
    char gender;
};
const FirstName kFirstNames[] = {{"Ahmet", 'E'},   {"Mehmet", 'E'}, {"Ayşe", 'K'},   {"Fatma", 'K'},   {"Mustafa", 'E'},
                                 {"Emine", 'K'},   {"Ali", 'E'},    {"Hatice", 'K'}, {"Hüseyin", 'E'}, {"Zeynep", 'K'},
                                 {"İbrahim", 'E'}, {"Elif", 'K'},   {"Hasan", 'E'},  {"Şule", 'K'},    {"Osman", 'E'},
                                 {"Gülşen", 'K'},  {"Murat", 'E'},  {"Özlem", 'K'},  {"Çağrı", 0},     {"Ümit", 0}};
const char* const kLastNames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk",
                                  "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara",
                                  "Koç", "Kurt", "Özkan", "Şimşek"};

struct Unit {
    int BKOD;
    const char* name;
    const char* preparer;
    const char* accountant;
    const char* spender;
};
const Unit kUnits[] = {
    {1, "FEN İŞLERİ MÜDÜRLÜĞÜ", "Selin Aksoy", "Kemal Tunç", "Orhan Er"},
    {2, "MALİ HİZMETLER MÜDÜRLÜĞÜ", "Derya Uçar", "Kemal Tunç", "Nihat Gür"},
    {3, "ZABITA MÜDÜRLÜĞÜ", "Burak İnce", "Kemal Tunç", "Levent Sarı"},
};

struct Title {
    int UKOD;
    const char* name;
    int YOP;
};
const Title kTitles[] = {{1, "Memur", 800},         {2, "Şef", 1300},           {3, "Mühendis", 2200},
                         {4, "Tekniker", 1100},     {5, "Zabıta Memuru", 1000}, {6, "Müdür", 3000},
                         {15, "Başkan Yardımcısı", 3500}, {21, "Meclis Üyesi", 0}, {22, "Encümen Üyesi", 0},
                         {23, "Başkan Vekili", 0}};

// The special units: the council (MTUR 'M', paid by months), the committee ('E', by meetings), the
// mayor's deputy ('V', by days of the mayor's pay) and the civil-servant deputies ('K').
struct SpecialUnitRow {
    int BKOD;
    const char* name;
    const char* MTUR;
};
const SpecialUnitRow kSpecialUnits[] = {
    {11, "BELEDİYE MECLİSİ", "M"},
    {12, "BELEDİYE ENCÜMENİ", "E"},
    {13, "BAŞKAN VEKİLLİĞİ", "V"},
    {14, "MEMUR VEKALETLERİ", "K"},
};

// A member of a council, committee or mayor's deputy unit: a sample person, with the count and
// the card's other earning and deductions.
struct FeeMember {
    int PKAYNO;
    int BKOD;
    int UKOD;
    int OTURUM;           // months, meetings or days
    const char* MEMUR;    // 'M': a civil servant on the committee (half the fee)
    double KAZ1, KES1, KES2;
};
const FeeMember kFeeMembers[] = {
    {40, 11, 21, 1, "", 0, 0, 0},       {41, 11, 21, 1, "", 0, 120, 0},  {42, 11, 21, 2, "", 0, 0, 300},
    {3, 12, 22, 4, "M", 0, 0, 0},       {43, 12, 22, 4, "", 0, 50, 0},   {44, 12, 22, 3, "", 250, 0, 0},
    {37, 13, 23, 10, "", 0, 0, 0},      {45, 13, 23, 5, "", 0, 0, 0},
};

// A civil servant standing in for another post: the deputy, the stood-for person (a card in the
// person's own unit), the days and the insurance kind.
struct DeputyMember {
    int PKAYNO;
    int VEKPKAYNO;
    int OTURUM;
    const char* GSSTUR;
};
const DeputyMember kDeputyMembers[] = {{10, 6, 15, "E"}, {20, 37, 10, "5"}};

// One MEMKANOR row of the sample: the coefficients and points that differ between its rows; the
// other figures are the same in every row.
struct RateRow {
    int KAYNO;
    int yearOffset;  // 0: the working year, -1: the year before
    const char* DON;
    double KATSAYI, YOD, TAK;
    int AYRDP, CYRDP1, CYRDP2;
};

// The second half-year of the working year carries the coefficients published for 2026/1. The
// difference payrolls pay for rates that changed, so the other rows are lower sample figures: the
// working year's first half-year (the same allowance points, only the coefficients lower), the
// year before's second half-year (the one before the first; lower points too), and the year's
// rates before an inflation raise (half-year code '3', below both half-years of the year).
const RateRow kRateRows[] = {
    {1, 0, "1", 1.296347, 0.411111, 21.224000, 1500, 500, 250},
    {2, 0, "2", 1.387871, 0.440141, 22.722793, 1500, 500, 250},
    {3, -1, "2", 1.211091, 0.384061, 19.828218, 1400, 450, 225},
    {4, 0, "3", 1.262105, 0.400238, 20.663422, 1500, 500, 250},
};

void insertRates(const QSqlDatabase& db, const QString& year) {
    // The 2026 wage tax brackets, the 2026 gross minimum wage and the stamp tax of 7.59 per
    // thousand; the other figures are typical sample values, the mayor's monthly pay and the
    // committee's and council's fees among them.
    for (const RateRow& r : kRateRows) {
        execSql(db,
                "INSERT INTO MEMKANOR (KAYNO, HNO, DON, YIL, KATSAYI, YOD, KAK, TAK, TAG, EYMG, EMKESM, EMKESD, "
                "SAKDER1, SAKDER2, SAKDER3, INDIRIM, AYRDP, CYRDP1, CYRDP2, RPOR, EGOSK, EGOSB, EGOSEB, EGOS4, "
                "EGOS5, EGOS6, EGOS7, KEF, MYOI, MYOP, GSSI, GSSP, YEMEK) VALUES (?, '1', ?, ?, ?, ?, "
                "20, ?, 1000, 9500, 16, 20, 9900, 4950, 2400, 0, ?, ?, ?, 25, 20, 30, 40, 50, 60, "
                "70, 80, 1, 11, 9, 7.5, 5, 0)",
                {r.KAYNO, QString::fromLatin1(r.DON), QString::number(year.toInt() + r.yearOffset), r.KATSAYI, r.YOD,
                 r.TAK, r.AYRDP, r.CYRDP1, r.CYRDP2});
    }
    for (int half = 1; half <= 2; ++half) {
        const QString don = QString::number(half);
        execSql(db,
                "INSERT INTO VEROR (YIL, DON, UST1, UST2, UST3, UST4, OR1, OR2, OR3, OR4, DVER, ASUCR, BEKOR, "
                "EV1OR, EV2OR, COC1OR, COC2OR, COC3OR, COC4OR, COC5OR, COC6OR, AGIUST, KAZVEROR, SOZPERVOR, "
                "BASKAN, ENCUMEN, MECLIS, ENCMECVOR) "
                "VALUES (?, ?, 190000, 400000, 1500000, 5300000, 15, 20, 27, 35, 7.59, 33030, 50, 10, 10, 7.5, "
                "7.5, 10, 5, 5, 5, 85, 0, 0, 150000, 1500, 6000, 0)",
                {year, don});
    }
    execSql(db, "INSERT INTO ISCKANOR (KAYNO, YIL, DNM, SHI, ISSIZI) VALUES (1, ?, '1', 14, 1)", {year});
}

void insertDefinitions(const QSqlDatabase& db) {
    for (const Unit& u : kUnits)
        execSql(db,
                "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF, TAS, TUN, SAS, SUN, IAS, IUN) "
                "VALUES (?, ?, 'M', 'N', 'A', ?, 'Memur', ?, 'Muhasebe Müdürü', ?, 'Birim Müdürü')",
                {u.BKOD, QString::fromUtf8(u.name), QString::fromUtf8(u.preparer), QString::fromUtf8(u.accountant),
                 QString::fromUtf8(u.spender)});
    for (const Title& t : kTitles)
        execSql(db, "INSERT INTO UNTAN (UKOD, UNVAN, YOP, BKOD) VALUES (?, ?, ?, 0)",
                {t.UKOD, QString::fromUtf8(t.name), t.YOP});
    // Earnings kinds: a fixed monthly payment, an amount per person and points per person.
    execSql(db, "INSERT INTO MEMHESTUR (HNO, BKOD, ADI, DUR, GV, DV, EMK, IND, TUR, SEK, TUTAR, BRUTNET) "
                "VALUES (1, 0, 'Sabit Ödeme', 'V', 'E', 'E', 'H', 'H', 'S', '1', 1500, 'B')");
    execSql(db, "INSERT INTO MEMHESTUR (HNO, BKOD, ADI, DUR, GV, DV, EMK, IND, TUR, SEK, TUTAR, BRUTNET) "
                "VALUES (2, 0, 'Nöbet Ücreti', 'V', 'E', 'E', 'H', 'H', 'D', '1', 0, 'B')");
    execSql(db, "INSERT INTO MEMHESTUR (HNO, BKOD, ADI, DUR, GV, DV, EMK, IND, TUR, SEK, TUTAR, BRUTNET) "
                "VALUES (3, 0, 'Ek Puan', 'V', 'E', 'E', 'H', 'H', 'P', '1', 0, 'B')");
    execSql(db, "INSERT INTO MEMKES (HARNO, KESADI, TUTAR, TUMPER, AKTIF) VALUES (1, 'Kooperatif', 0, 'H', 'A')");
    execSql(db, "INSERT INTO MEMKES (HARNO, KESADI, TUTAR, TUMPER, AKTIF) VALUES (2, 'Lojman Aidatı', 0, 'H', 'A')");
    execSql(db, "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR) VALUES (1, 'M', 'Örnek Memur-Sen', 1, 'D')");
    execSql(db, "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR) VALUES (2, 'M', 'Örnek Kamu-Sen', 10, 'B')");
}

// The special units and their members, after the persons' regular cards: a member's card repeats
// the marital state and the insurance and personnel kinds of the person's regular card, and a
// deputy card the stood-for card's indicators and the part of its points above the deputy's own.
// Members who are not among the sample's persons are left out.
void insertSpecialUnits(const QSqlDatabase& db, int persons) {
    for (const SpecialUnitRow& u : kSpecialUnits)
        execSql(db,
                "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF, TAS, TUN, SAS, SUN, IAS, IUN) "
                "VALUES (?, ?, 'M', ?, 'A', 'Selin Aksoy', 'Memur', 'Kemal Tunç', 'Muhasebe Müdürü', "
                "'Nihat Gür', 'Yazı İşleri Müdürü')",
                {u.BKOD, QString::fromUtf8(u.name), QString::fromLatin1(u.MTUR)});
    const auto regularUnit = [](int PKAYNO) { return kUnits[(PKAYNO - 1) % std::size(kUnits)].BKOD; };
    std::map<int, int> nextCode;
    for (const FeeMember& m : kFeeMembers) {
        if (m.PKAYNO > persons) continue;
        execSql(db,
                "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, MHAL, ESI, GSSTUR, PERTUR, DURUM, OTURUM, MEMUR, "
                "KAZ1, KES1, KES2) SELECT PKAYNO, ?, ?, ?, MHAL, ESI, GSSTUR, PERTUR, 'E', ?, ?, ?, ?, ? "
                "FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?",
                {m.BKOD, ++nextCode[m.BKOD], m.UKOD, m.OTURUM, *m.MEMUR ? QVariant(QString::fromLatin1(m.MEMUR)) : QVariant(),
                 m.KAZ1, m.KES1, m.KES2, m.PKAYNO, regularUnit(m.PKAYNO)});
    }
    constexpr int kDeputyUnit = 14;
    for (const DeputyMember& m : kDeputyMembers) {
        if (m.PKAYNO > persons || m.VEKPKAYNO > persons) continue;
        const auto post = [&](int PKAYNO) {
            QSqlQuery q = execSql(db, "SELECT GOS, EGOS, OHT, EKOD, YOP FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?",
                                  {PKAYNO, regularUnit(PKAYNO)});
            payroll::PostValues v;
            if (q.next()) {
                const NamedRow r(q);
                v = {r.integer("GOS"), r.integer("EGOS"), r.integer("OHT"), r.integer("EKOD"), r.integer("YOP")};
            }
            return v;
        };
        const payroll::PostValues v = payroll::deputyCardValues(post(m.PKAYNO), post(m.VEKPKAYNO));
        execSql(db,
                "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, MHAL, ESI, PERTUR, GSSTUR, DURUM, OTURUM, VEKPKAYNO, "
                "VEKBKOD, GOS, EGOS, OHT, EKOD, YOP) SELECT PKAYNO, ?, ?, UKOD, MHAL, ESI, PERTUR, ?, 'E', ?, ?, ?, ?, "
                "?, ?, ?, ? FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?",
                {kDeputyUnit, ++nextCode[kDeputyUnit], QString::fromLatin1(m.GSSTUR), m.OTURUM, m.VEKPKAYNO,
                 regularUnit(m.VEKPKAYNO), v.GOS, v.EGOS, v.OHT, v.EKOD, v.YOP, m.PKAYNO, regularUnit(m.PKAYNO)});
    }
}

std::map<int, std::array<int, 12>> indicatorTable(const QSqlDatabase& db) {
    std::map<int, std::array<int, 12>> table;
    QSqlQuery q = execSql(db, "SELECT DER, K1, K2, K3, K4, K5, K6, K7, K8, K9, K10, K11, K12 FROM GOSTAN");
    const NamedRow row(q);
    while (q.next()) {
        std::array<int, 12> steps{};
        for (int i = 0; i < 12; ++i) steps[i] = row.integer(QStringLiteral("K%1").arg(i + 1));
        table[row.integer("DER")] = steps;
    }
    return table;
}

}  // namespace

void fillSampleInstitution(const QSqlDatabase& db, const SampleOptions& options) {
    Transaction transaction(db);
    execSql(db,
            "UPDATE PTANIM SET KURUM=?, CYIL=?, KEF='1', SEN='1', MKESDUR='A', HBORKESDUR='A', "
            "ASUCISTISNA='E', PEKFARK=FALSE, YEMEKGV=FALSE, YEMEKGSS=FALSE, MBKOD=1, "
            "TTBA='ÖRNEK BANKASI', TTSA='MERKEZ ŞUBESİ', SBKOD='0123', KMUSNO='90000001', KHESNO='5001', "
            "BDTUR='T'",
            {kSampleInstitutionName, options.year});
    insertRates(db, options.year);
    insertDefinitions(db);
    const auto indicators = indicatorTable(db);

    Dice dice(options.seed);
    QSqlQuery sicil(db), card(db), icra(db), hizbor(db);
    sicil.prepare(
        "INSERT INTO SICIL (PKAYNO, TUR, TCKNO, EMSNO, ADI, SOYADI, CINS, DTAR, KGT, MBKOD, BHN, INO) "
        "VALUES (?, 'M', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    card.prepare(
        "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, DER, KAD, GOS, EGOS, MDER, MKAD, MGOS, MEGOS, KIDEM, "
        "MHAL, ESI, COC1, COC2, DIGCOC, AGI, ACOCYRD, SAKDER, YOP, OHT, EKOD, DTAZ, LTAZ, EKTAZ, DIGTAZ, MESAI, "
        "KAZ1, KAZ2, KAZ3, KAZS1, KES1, KES2, PCEZA, KIRA, KEFALET, SENDIKA, SENKOD, BES, BESORAN, HIZBOR, OZIN, "
        "RAPOR, KGUN, KISTEMKES, TFA, GF, KIDART, YIG, VEKIL, GSSTUR, DURUM, PERTUR, KISZAMAN, YEMEKGUN, "
        "HIZBORDUR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    icra.prepare("INSERT INTO ICRA (PKAYNO, HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR) VALUES (?, ?, ?, ?, ?, ?, 'D')");
    hizbor.prepare("INSERT INTO HIZBOR (PKAYNO, HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR) VALUES (?, ?, ?, ?, ?, ?, 'D')");
    auto run = [](QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        if (!q.exec()) throw DataError(QStringLiteral("DİKKAT! Örnek veriler yazılamadı."), q.lastError().text());
    };
    const QDate yearStart(options.year.toInt(), 1, 1);
    int debtNo = 0;
    const int units = static_cast<int>(std::size(kUnits));
    for (int p = 1; p <= options.persons; ++p) {
        const int bkod = kUnits[(p - 1) % units].BKOD;
        const FirstName& firstName = kFirstNames[dice.below(20)];
        const QString first = QString::fromUtf8(firstName.name);
        const QString last = QString::fromUtf8(kLastNames[dice.below(20)]);
        // The gender of the first name; the dice are cast for every person, so that the draws
        // after this one (and every figure of the sample) do not depend on the names.
        const bool diceSayMan = dice.chance(50);
        const char gender = firstName.gender ? firstName.gender : (diceSayMan ? 'E' : 'K');
        // Entry and birth dates, and the bank account paid into: every 12th person has no account
        // and every 25th is paid otherwise, so the bank list leaves them out. The account is kept
        // as "customer-account" for the text layout and as an IBAN whose characters 15-22 and
        // 23-26 are the same customer and account numbers.
        const QDate entered(options.year.toInt() - 3 - p % 25, 1 + p % 12, 1 + p % 28);
        const QString customer = QString::number(40000000 + p * 37);
        const QString accountNo = QString::number(1000 + p);
        const bool hasAccount = p % 12 != 0;
        const QString account = hasAccount ? customer + "-" + accountNo : QString();
        const QString iban = hasAccount ? sampleIban((customer + accountNo).rightJustified(16, QChar('0'))) : QString();
        run(sicil, {p, sampleIdentityNumber(p), QStringLiteral("E%1").arg(p, 8, 10, QChar('0')), first, last,
                    QString(QChar(gender)), entered.addYears(-23), entered, p % 25 == 0 ? "H" : "E", account, iban});

        const int der = 1 + dice.below(12);
        const auto& steps = indicators.count(der) ? indicators.at(der) : std::array<int, 12>{};
        int kad = 1 + dice.below(4);
        while (kad > 1 && steps[kad - 1] == 0) --kad;
        const int gos = steps[kad - 1] ? steps[kad - 1] : 1000;
        const Title& title = kTitles[p % 37 == 0 ? 6 : dice.below(6)];
        const int egos = der <= 3 ? (dice.chance(50) ? 2200 : 3000) : (der <= 5 ? 1600 : 0);
        const bool married = dice.chance(65);
        const int children0 = married ? dice.below(3) : 0;
        const int children6 = married ? dice.below(3) : 0;
        // The variety: every 7th person is insured under law 5510, every 11th has no pension
        // insurance, every 13th is a deputy, every 17th works a partial month, every 23rd is on
        // unpaid leave, every 19th is a contract employee.
        const char* gsstur = p % 13 == 0 ? "V" : p % 11 == 0 ? "Y" : p % 7 == 0 ? "5" : "E";
        const int kgun = p % 17 == 0 ? 10 + dice.below(15) : 0;
        const QString durum = p % 23 == 0 ? QStringLiteral("Ü") : QStringLiteral("E");
        const char* pertur = p % 19 == 0 ? "S" : "M";
        const bool union1 = dice.chance(40);
        const bool union2 = !union1 && dice.chance(20);
        const bool pension = dice.chance(15);
        const double rent = p % 9 == 0 ? 850.0 : 0.0;
        const double watch = p % 5 == 0 ? 400.0 + dice.below(8) * 50 : 0.0;
        auto cardRow = [&](int unit, int pkod) -> QVariantList {
            return {p, unit, pkod, title.UKOD, der, kad, gos, egos, der, kad, gos, egos, 1 + dice.below(30),
                    married ? "1" : "2", married ? (dice.chance(50) ? "1" : "2") : QVariant(), children0,
                    children6, children0 + children6, "E", "E", p % 29 == 0 ? 2 : 0, title.YOP,
                    title.UKOD == 6 || title.UKOD == 15 ? 100 : 40 + dice.below(60), 50 + dice.below(100), 0.0,
                    0.0, 0.0, p % 6 == 0 ? 300.0 : 0.0, p % 8 == 0 ? 750.5 : 0.0, 0.0, watch,
                    p % 10 == 0 ? 100.0 : 0.0, dice.chance(70) ? "E" : "H", p % 4 == 0 ? 250.0 : 0.0,
                    rent > 0 ? 120.0 : 0.0, p % 31 == 0 ? 150.0 : 0.0, rent, dice.chance(30) ? "E" : "H",
                    union1 || union2 ? "E" : "H", union1 ? 1 : union2 ? 2 : 0, pension ? "E" : "H",
                    pension ? 3.0 : 0.0, 0.0, p % 14 == 0 ? 200.0 : 0.0, p % 12 == 0 ? 9 : 0, kgun,
                    kgun ? "E" : "H", 0, 0, 0, "H", p % 13 == 0 ? "E" : "H", gsstur, durum, pertur, "H",
                    dice.below(23), false};
        };
        run(card, cardRow(bkod, p));
        // One person also holds a card in a second unit.
        if (p == 2) run(card, cardRow(kUnits[2].BKOD, 1000 + p));
        if (p % 10 == 3)
            run(icra, {p, ++debtNo, yearStart, QStringLiteral("Örnek icra dosyası"), 12000.0, 1500.0});
        if (p % 15 == 4)
            run(hizbor, {p, ++debtNo, yearStart, QStringLiteral("Örnek askerlik borçlanması"), 9000.0, 750.0});
    }
    insertSpecialUnits(db, options.persons);
    // The sample numbers its persons and debt rows itself: the generators that hand out the next
    // numbers start after them, so the first person or debt row typed in later gets a free key.
    advanceGenerator(db, "GEN_PKAYNO", "SELECT MAX(PKAYNO) FROM SICIL");
    advanceGenerator(db, "GEN_HARNO", "SELECT MAX(HARNO) FROM (SELECT HARNO FROM ICRA UNION ALL SELECT HARNO FROM HIZBOR)");
    transaction.commit();
}

}  // namespace bordro::data
