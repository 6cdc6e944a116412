// A new database: the tables and columns it must hold, its seed rows, and Turkish text.
#include "testsupport.h"

#include "data/dataerror.h"
#include "data/seed.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// One database is created for the whole suite and shared by every test in it. The tests that write
// hold a data::Transaction and use keys that do not collide with each other.
class NewDatabase : public ::testing::Test {
protected:
    // The unique_ptr is released into a raw static pointer, so TearDownTestSuite must delete it.
    // The database is deleted before scratch, the folder that holds its file.
    static void SetUpTestSuite() {
        scratch = new ScratchDir;
        db = openNewDatabase(scratch->path("PERSONEL.GDB"), "schema-test").release();
    }
    static void TearDownTestSuite() {
        delete db;
        delete scratch;
    }
    static QVariant value(const QString& sql, const QVariantList& binds = {}) {
        return data::scalar(db->db(), sql, binds);
    }
    // Inline statics can be defined in the class. Both stay null until SetUpTestSuite runs.
    static inline ScratchDir* scratch = nullptr;
    static inline data::Database* db = nullptr;
};

// Every table of a current database with every column it carries (in any order).
struct TableColumns {
    // The columns are one space-separated string that the test splits. A doubled space would make
    // an empty name that can never match.
    const char* table;
    const char* columns;
};

// The first test checks this list in both directions. Any table or column added to the schema
// needs an entry here, and any entry must exist in the database.
const TableColumns kExpectedTables[] = {
    {"PTANIM",
     "KURUM KKOD ILKOD ILCEKOD CYIL EKOD BORTUR FORM OTOODE SEN ONIZ UDUR VER FMDUR IKDUR FRDUR MAIL KEF "
     "LOGO KMUSNO TUR SBKOD BDTUR ISSN SKOD SADI BKOD BADI SICM SICIK SICSN CD SDUR ADRES VERNO TEHSNF "
     "TEHDER KHESNO TTBA TTSA BORTEK IBKOD MBORTUR BMAIL MHOST NVIUSR NVIPSWD MKESDUR MBKOD IZL "
     "MODEMEBKOD PEKFARK ASUCISTISNA MVER HBORKESDUR YEMEKGV YEMEKGSS"},
    {"MEMKANOR",
     "KAYNO HNO DON YIL KATSAYI YOD KAK TAK TAG EYMG EMKESM EMKESD TASM TASD SAKDER1 SAKDER2 SAKDER3 "
     "INDIRIM AYRDP CYRDP1 CYRDP2 RPOR TAYIN OYAK SENDIKA EGOSK EGOSB EGOSEB EGOS4 EGOS5 EGOS6 EGOS7 KEF "
     "ASUCR MYOI MYOP GSSI GSSP BASKAN BES YEMEK"},
    {"VEROR",
     "UST1 UST2 UST3 UST4 OR1 OR2 OR3 OR4 DVER VIDVER BEKOR EV1OR EV2OR COC1OR COC2OR COC3OR COC4OR "
     "COC5OR COC6OR ASUCR AGIUST BASKAN ENCUMEN MECLIS KAZVEROR SOZPERVOR ENCMECVOR BSKYRDVOR YIL DON"},
    {"BIRIM", "BKOD BIRIM TUR MTUR AKTIF MAS MUN TAS TUN IAS IUN SAS SUN BASLIK TTBA TTSA"},
    {"UNTAN", "UKOD UNVAN YOP BKOD"},
    {"MEMHESTUR", "HNO BKOD ADI DUR GV DV EMK IND TUR SEK TUTAR KOD BRUTNET"},
    {"MEMKES", "HARNO KESADI TUTAR TUMPER AKTIF"},
    {"SENDIKA", "SENKOD TUR SENDIKA ADRES BHNO ORAN ORN HKOD HTUR HESAP"},
    {"BESFIRMA", "FKOD FIRMA ADRES BHNO HKOD"},
    {"GOSTAN", "DER K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12"},
    {"EKGOSTAN", "SNFKOD ALTKOD DER EKGOS"},
    {"HIZSNF", "SNFKOD SINIF"},
    {"HIZSNF1", "SNFKOD ALTKOD ACIK"},
    {"ELOHT", "BKOD DER EKGOST LOJMAN OHT"},
    {"TNM", "TKOD ACIK TUR KY"},
    {"IL", "ILKOD ILADI"},
    {"ILCE", "ILCEKOD ILKOD ILCE"},
    {"EKBIR", "KURKOD1 KURKOD2"},
    {"PRNOUT", "TEKSAYFA MATBU"},
    {"USERS", "USR HNO PSSWD ACIK ACIK1 OZEL"},
    {"RIGHTS", "HNO KOD G K"},
    {"IZLEM", "PRG TARIH SAAT USR ADSOY ACIK BOLUM TUR KAYNO1 KAYNO2"},
    {"SICIL",
     "PKAYNO TUR TCKNO EMSNO ADI SOYADI BABA ANA OGRDUR ADRES TEL1 TEL2 GKUR ILKOD ILCEKOD DYER DTAR KGT "
     "TERTAR KSN SSN TTN ISN PERNO FHAY FHGUN FHTUT IHAY IHGUN IHTUT VERNO MBKOD BHN CINS INO YENINO CKOD "
     "IGTAR ICTAR CIKSNDN"},
    {"MEMBORBIL",
     "PKAYNO BKOD PKOD UKOD DER KAD GOS EGOS MDER MKAD MGOS MEGOS KIDEM YDER YKAD YGOS YEGOS YKID TERTAR "
     "MHAL ESI COC1 COC2 DIGCOC AGI ACOCYRD SAKDER YOP OHT EKOD DTAZ LTAZ EKTAZ DIGTAZ MESAI KAZ1 KAZ2 "
     "KAZ3 KAZ4 KAZ5 KAZ6 KAZ7 KAZ8 KAZ9 KAZ10 KAZS1 KAZS2 KAZS3 KAZS4 KAZS5 KAZS6 KAZS7 KAZS8 KAZS9 "
     "KAZS10 KES1 KES2 KES3 KES4 KES5 PCEZA KIRA KEFALET SENDIKA SENKOD BES BESKOD BESORAN HIZBOR "
     "HIZBORDUR OZIN RAPOR KGUN KISTEMKES GUN TFA GF EKGF KIDART YIG VEKIL VEKBKOD VEKPKAYNO OTUR OTURUM "
     "GSSTUR DURUM PERTUR SNFKOD SNFALTKOD HKOD MDUR MEMUR ICRA KISZAMAN YEMEKGUN"},
    {"COCUK", "PKAYNO HNO ADSOY DTAR ODUR ANA BABA CINS"},
    {"IZIN",
     "PKAYNO HARNO ITUR SEBEP MIKTAR BASTAR BITTAR OTAR OSAY ADRES NOT YET UNV YET1 UNV1 TEL GOREV"},
    {"IZINMIKTAR", "PKAYNO YIL GUN DEVIR"},
    {"ICRA", "PKAYNO HARNO BASTAR ACIK TUTAR KESTUT DUR"},
    {"HIZBOR", "PKAYNO HARNO BASTAR ACIK TUTAR KESTUT DUR"},
    {"MVEKALET", "KAYNO PKAYNO OHT EKOD YANOD GOS EKGOS VBKOD"},
    {"EMKES", "PKAYNO BKOD TUR YIL AY MEM DEV ARTIS BORC ITAS CEZA"},
    {"GVER", "BKOD PKAYNO TUR YIL AY1 AY2 AY3 AY4 AY5 AY6 AY7 AY8 AY9 AY10 AY11 AY12"},
    {"MEMMAAS",
     "PKAYNO BKOD PKOD YIL AY TUR AYTUT EGOSTUT TABAY KIDAY YANOD OZHIZTAZ EKODTUT FAZMES LOJTAZ EKTAZ "
     "DILTAZ DIGTAZ AILEYRD COCYRD COCYRD1 YEMEK ARTIS TERFAR KAZ1 KAZ2 KAZ3 KAZ4 KAZ5 KAZ6 KAZ7 KAZ8 KAZ9 "
     "KAZ10 KAZA1 KAZA2 KAZA3 KAZA4 KAZA5 KAZA6 KAZA7 KAZA8 KAZA9 KAZA10 GELTOP EKMAT EMKESM EMKESD "
     "DVVIADE GSSMAT MYOI MYOP GSSI GSSP PEKFARK VERMAT VEROR GELVER DVMAT DAMVER VERMAT1 VEROR1 GELVER1 "
     "DVMAT1 DAMVER1 GELVERKES DAMVERKES AGIMAT VIADE INDIRIM OZIN HIZBOR ICRA KIRA PCEZA KES1 KES2 KES3 "
     "KES4 KES5 KESA1 KESA2 KESA3 KESA4 KESA5 OZELKES SEN1 SEN2 SEN3 KEFALET BES KESTOP MAAS ACIKKES TAR "
     "YEVNO OTRUCR OTURUM EKFARK ODE ODENO ODETAR"},
    {"MEMARSIV",
     "PKAYNO BKOD PKOD UKOD YIL AY TUR MHAL ESI COC1 COC2 DIGCOC SAKDER KIDEM DER KAD GOS EGOS MDER MKAD "
     "MGOS MEGOS YOP OHT EKOD RAPOR YIG KGUN TFA GF KIDART KEFALET VEKIL KISTEMKES SENDIKA GSSTUR TERTAR "
     "YDER YKAD YGOS YEGOS YKID YEMEKGUN HKOD MDUR ADI SOYADI EMSN"},
    {"MEMNAKBIL",
     "BKOD NAKTUR KURAD SAYAD CKOD BKOD5 EKLER SAYKOD DAKOD BKOD1 BKOD2 BKOD3 BKOD4 BIRAD KSKOD ILGILI "
     "TCKNO BHN BSUBE VERDA"},
    {"MEMNAKTAN", "HARNO BKOD NAKTUR YIL HKOD BKAYNO TUR DUR ACIK HESAP HESAPDUR"},
    {"MEMQRNAK",
     "USRNO HESNO BKAYNO K1 K2 K3 K4 K5 F1 F2 F3 F4 FT E1 E2 E3 E4 BORC ALACAK ACIK DUR TUR MTUR CKOD"},
    {"ISCKANOR", "KAYNO YIL DNM SHI ISSIZI"},
    {"ISCMAAS", "PKAYNO BKOD YIL AY"},
};

// Each table's columns are compared as sorted sets, so their order in the schema does not matter.
// Then every non-system relation is compared with the list, so a missing or extra table fails.
TEST_F(NewDatabase, HoldsExactlyTheTablesAndColumnsOfTheCurrentSchema) {
    QStringList expectedTables;
    for (const TableColumns& t : kExpectedTables) {
        SCOPED_TRACE(t.table);
        expectedTables << t.table;
        QStringList expected = QString::fromLatin1(t.columns).split(' ');
        QStringList actual = columnsOf(*db, t.table);
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected);
    }
    // RDB$RELATION_NAME is a padded CHAR, so TRIM is needed before its names can equal the list's.
    // A NULL system flag is counted as a user table.
    QSqlQuery q = data::execSql(db->db(),
                                "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    QStringList actualTables;
    while (q.next()) actualTables << q.value(0).toString();
    expectedTables.sort();
    actualTables.sort();
    EXPECT_EQ(actualTables, expectedTables);
}

// Column types where the stored values depend on them: widths of texts, 32-bit floats of the card,
// doubles of the results, booleans and the computed payroll date. Text columns sort the Turkish way.
TEST_F(NewDatabase, ColumnTypesAreThoseTheRowsNeed) {
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    };
    // Each expected string has the form the code below builds: type, then " NOT NULL", then the
    // default source, then " COMPUTED".
    const Case cases[] = {
        {"SICIL", "ADI", "VARCHAR(25) NOT NULL"}, {"SICIL", "SOYADI", "VARCHAR(25) NOT NULL"},
        {"SICIL", "TCKNO", "VARCHAR(11) NOT NULL"}, {"PTANIM", "MVER", "VARCHAR(6)"},
        {"PTANIM", "BMAIL", "VARCHAR(100)"},    {"PTANIM", "PEKFARK", "BOOLEAN"},
        {"PTANIM", "LOGO", "BLOB(0)"},          {"MEMBORBIL", "KAZ1", "FLOAT"},
        {"MEMBORBIL", "KES4", "DOUBLE"},        {"MEMBORBIL", "HIZBORDUR", "BOOLEAN DEFAULT FALSE"},
        {"MEMBORBIL", "KISZAMAN", "VARCHAR(1) DEFAULT 'H'"}, {"MEMBORBIL", "PKOD", "SMALLINT NOT NULL"},
        {"MEMMAAS", "MAAS", "DOUBLE"},          {"MEMMAAS", "TUR", "VARCHAR(1)"},
        {"MEMMAAS", "TAR", "DATE COMPUTED"},    {"MEMARSIV", "TUR", "VARCHAR(2)"},
        {"MEMARSIV", "YIG", "VARCHAR(5)"},      {"MEMARSIV", "KGUN", "FLOAT"},
        {"IZIN", "NOT", "BLOB(1)"},             {"HIZBOR", "DUR", "VARCHAR(1) DEFAULT '0'"},
        {"IZLEM", "ACIK", "VARCHAR(150)"},      {"MEMNAKTAN", "HESAP", "BLOB(1)"},
        {"VEROR", "BSKYRDVOR", "SMALLINT"},     {"MVEKALET", "KAYNO", "SMALLINT NOT NULL"},
    };
    for (const Case& c : cases) {
        // Joins the column to its domain in RDB$FIELDS. For the null flag, the default and the
        // collation, COALESCE prefers the column's own value over the domain's. The collation is
        // matched by character set and collation id together.
        QSqlQuery q = data::execSql(db->db(), R"(
SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH,
       COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0),
       TRIM(CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(100))),
       IIF(F.RDB$COMPUTED_SOURCE IS NULL, 0, 1), COALESCE(CL.RDB$COLLATION_NAME, '')
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
LEFT JOIN RDB$COLLATIONS CL ON CL.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID
     AND CL.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)
WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?)", {c.table, c.column});
        // Stops this test when the column does not exist, since every later line reads from q.
        ASSERT_TRUE(q.next()) << c.table << "." << c.column;
        QString type;
        // Maps the Firebird field type codes to the names used in the cases. VARCHAR takes its
        // character length and BLOB its subtype. An unlisted code is shown as its number, so the
        // mismatch is visible.
        switch (q.value(0).toInt()) {
        case 7: type = "SMALLINT"; break;
        case 8: type = "INTEGER"; break;
        case 10: type = "FLOAT"; break;
        case 12: type = "DATE"; break;
        case 23: type = "BOOLEAN"; break;
        case 27: type = "DOUBLE"; break;
        case 37: type = QStringLiteral("VARCHAR(%1)").arg(q.value(2).toInt()); break;
        case 261: type = QStringLiteral("BLOB(%1)").arg(q.value(1).toInt()); break;
        default: type = QString::number(q.value(0).toInt());
        }
        // Example: MEMBORBIL.HIZBORDUR gives "BOOLEAN" plus " DEFAULT FALSE" from its default
        // source. MEMMAAS.TAR gives "DATE" plus " COMPUTED".
        if (q.value(3).toInt() == 1) type += " NOT NULL";
        const QString def = q.value(4).toString();
        if (!def.isEmpty()) type += " " + def;
        if (q.value(5).toInt() == 1) type += " COMPUTED";
        EXPECT_EQ(type, c.type) << c.table << "." << c.column;
        // The collation is only checked for text columns. Every VARCHAR in the cases must sort
        // with PXW_TURK. The name is trimmed because it is padded.
        if (type.startsWith("VARCHAR")) {
            EXPECT_EQ(q.value(6).toString().trimmed(), "PXW_TURK") << c.table << "." << c.column;
        }
    }
}

// A new database holds exactly one PTANIM row. Its values are compared as text.
TEST_F(NewDatabase, CarriesTheSettingsRowUserAndGenerators) {
    EXPECT_EQ(value("SELECT COUNT(*) FROM PTANIM").toInt(), 1);
    QSqlQuery q = data::execSql(db->db(), "SELECT MVER, CYIL, UDUR, IZL, ASUCISTISNA FROM PTANIM");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "23.002");
    EXPECT_EQ(q.value(1).toString(), "2024");
    EXPECT_EQ(q.value(2).toString(), "H");
    EXPECT_EQ(q.value(3).toString(), "H");
    EXPECT_EQ(q.value(4).toString(), "E");

    QSqlQuery user = data::execSql(db->db(), "SELECT USR, HNO FROM USERS");
    ASSERT_TRUE(user.next());
    EXPECT_EQ(user.value(0).toString(), "TEVRA");
    EXPECT_EQ(user.value(1).toInt(), 1);
    EXPECT_FALSE(user.next());

    // Both generators hand out 1 on their first step, so a new database starts them at 0. These
    // calls advance them for the rest of the suite.
    EXPECT_EQ(value("SELECT GEN_ID(GEN_PKAYNO, 1) FROM RDB$DATABASE").toInt(), 1);
    EXPECT_EQ(value("SELECT GEN_ID(GEN_HARNO, 1) FROM RDB$DATABASE").toInt(), 1);
}

// The row counts of the seeded reference lists. A change to the seed data shows up here.
TEST_F(NewDatabase, CarriesTheReadOnlyLists) {
    struct Count {
        const char* sql;
        int expected;
    };
    const Count counts[] = {
        {"SELECT COUNT(*) FROM IL", 81},
        {"SELECT COUNT(*) FROM ILCE", 973},
        {"SELECT COUNT(*) FROM HIZSNF", 12},
        {"SELECT COUNT(*) FROM HIZSNF1", 17},
        {"SELECT COUNT(*) FROM GOSTAN", 15},
        {"SELECT COUNT(*) FROM TNM WHERE TUR=2", 3},
        {"SELECT COUNT(*) FROM TNM WHERE TUR=3", 3},
        {"SELECT COUNT(*) FROM TNM WHERE TUR=5", 2},
        {"SELECT COUNT(*) FROM TNM WHERE TUR=7", 7},
        // Every district belongs to a province of the list.
        {"SELECT COUNT(*) FROM ILCE C WHERE NOT EXISTS (SELECT 1 FROM IL I WHERE I.ILKOD=C.ILKOD)", 0},
    };
    // Each count is printed with its SQL on failure.
    for (const Count& c : counts) EXPECT_EQ(value(c.sql).toInt(), c.expected) << c.sql;

    // The codes other tables store, and a few known rows.
    EXPECT_EQ(value("SELECT ACIK FROM TNM WHERE TUR=2 AND KY='2'").toString(), "Bekar");
    // Looks up rows by their code kinds and keys, which the other tables store, to check known
    // labels.
    EXPECT_EQ(value("SELECT ACIK FROM TNM WHERE TUR=3 AND KY='3'").toString(), "Emekli");
    EXPECT_EQ(value("SELECT ACIK FROM TNM WHERE TUR=5 AND KY='K'").toString(), "KADIN");
    EXPECT_EQ(value("SELECT ACIK FROM TNM WHERE TKOD=6").toString(), "Yüksek Lisans");
    EXPECT_EQ(value("SELECT ILADI FROM IL WHERE ILKOD=34").toString(), "İSTANBUL");
    // GOSTAN keeps empty cells as NULL, not 0, as the DER=1 row's K5 shows.
    EXPECT_EQ(value("SELECT K9 FROM GOSTAN WHERE DER=15").toInt(), 540);
    EXPECT_TRUE(value("SELECT K5 FROM GOSTAN WHERE DER=1").isNull());
}

// Ten names are inserted with PKAYNO from 100 up, clear of other tests' rows. TCKNO and EMSNO are
// dummy values only there to fill required columns.
TEST_F(NewDatabase, StoresAndOrdersTurkishTextTheTurkishWay) {
    data::Transaction tx(db->db());
    const QString names[] = {"Zeynep", "Çağrı", "İsmail", "ılgaz", "Öznur", "Şükrü", "Cem", "Ihsan", "Uğur", "Ümit"};
    short pk = 100;
    for (const QString& name : names)
        data::execSql(db->db(),
                      "INSERT INTO SICIL (PKAYNO, TUR, TCKNO, EMSNO, ADI, SOYADI) VALUES (?, 'M', '1', '1', ?, ?)",
                      {pk++, name, "ĞÜŞİÖÇğüşıöç"});

    QSqlQuery q = data::execSql(db->db(), "SELECT ADI FROM SICIL WHERE PKAYNO >= 100 ORDER BY ADI");
    QStringList ordered;
    while (q.next()) ordered << q.value(0).toString();
    EXPECT_EQ(ordered, (QStringList{"Cem", "Çağrı", "Ihsan", "ılgaz", "İsmail", "Öznur", "Şükrü", "Uğur", "Ümit", "Zeynep"}));

    EXPECT_EQ(value("SELECT SOYADI FROM SICIL WHERE PKAYNO=100").toString(), "ĞÜŞİÖÇğüşıöç");
    // Upper case keeps the dotless and dotted forms apart: ılgaz becomes ILGAZ and İsmail becomes
    // İSMAİL.
    EXPECT_EQ(value("SELECT UPPER(ADI) FROM SICIL WHERE PKAYNO=103").toString(), "ILGAZ");
    EXPECT_EQ(value("SELECT UPPER(ADI) FROM SICIL WHERE PKAYNO=102").toString(), "İSMAİL");
    // Comparing both sides in upper case finds the stored Şükrü from lower-case input.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SICIL WHERE UPPER(ADI) = UPPER('şükrü')").toInt(), 1);

    // The euro sign has a Windows-1254 code; the lira sign has none and is refused.
    EXPECT_NO_THROW(data::execSql(db->db(), "UPDATE SICIL SET BABA=? WHERE PKAYNO=100", {"€"}));
    EXPECT_THROW(data::execSql(db->db(), "UPDATE SICIL SET BABA=? WHERE PKAYNO=101", {"₺"}), data::DataError);
}

// Only YIL and AY are given. The computed TAR for 2024 and month 3 comes back as 15 March 2024.
TEST_F(NewDatabase, ComputesThePayrollDateOfAStoredRow) {
    data::Transaction tx(db->db());
    data::execSql(db->db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR) VALUES (1, 1, '2024', 3, '1')");
    EXPECT_EQ(value("SELECT TAR FROM MEMMAAS WHERE PKAYNO=1").toDate(), QDate(2024, 3, 15));
}

// NOT is an SQL keyword, so the IZIN column has to be double-quoted in every statement that names
// it.
TEST_F(NewDatabase, QuotedNoteColumnOfLeaveRowsWorks) {
    data::Transaction tx(db->db());
    data::execSql(db->db(), R"(INSERT INTO IZIN (PKAYNO, HARNO, "NOT") VALUES (1, 1, ?))", {"Açıklama notu"});
    EXPECT_EQ(value(R"(SELECT "NOT" FROM IZIN WHERE HARNO=1)").toString(), "Açıklama notu");
}

// A quoted field may hold commas, and a doubled quote inside it becomes one. Empty trailing fields
// are kept, and a quote left open throws DataError.
TEST(SeedFiles, SplitQuotedFields) {
    EXPECT_EQ(data::splitCsvLine("1,A,plain"), (QStringList{"1", "A", "plain"}));
    EXPECT_EQ(data::splitCsvLine(R"(2,B,"a, b and ""c""")"), (QStringList{"2", "B", R"(a, b and "c")"}));
    EXPECT_EQ(data::splitCsvLine("1,,"), (QStringList{"1", "", ""}));
    EXPECT_THROW(data::splitCsvLine(R"(1,"open)"), data::DataError);
}

}  // namespace
