/*
 * Builds the database the bank-file tests share: a fresh file in a temporary folder holding one
 * payroll month whose rows cover each case those tests check. BankDatabase creates the file, opens
 * it under its own connection name and fills it; the object must outlive any use of its
 * connection, which its destructor closes. committed runs one statement in its own transaction, so
 * a test's change is stored before the command under test opens the file itself. The remaining
 * helpers convert text to Windows-1254 bytes and locate the program and LibreOffice.
 */
#include "bankfixture.h"

#include "core/cp1254.h"
#include "data/schema.h"
#include "data/sql.h"
#include "exports/office.h"

#include <QDate>

#include <gtest/gtest.h>

namespace bordro::testing {

using data::execSql;

void fillBankMonth(const QSqlDatabase& db, const QString& bdtur) {
    data::Transaction t(db);
    execSql(db,
            "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024', KMUSNO='12345', SBKOD='0456', BDTUR=?, "
            "TTBA='ÖRNEK BANKASI', TTSA='MERKEZ', KHESNO='99887766', MAIL='maas@belediye.example', "
            "BMAIL='banka@banka.example', MHOST='127.0.0.1'",
            {bdtur});
    // BIRIM is emptied first, so only the three units inserted here exist.
    execSql(db, "DELETE FROM BIRIM");
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'MECLİS','M','M','A')");
    struct Person {
        int pkayno;
        const char* name;
        const char* surname;
        const char* bhn;
        const char* ino;
        const char* mbkod;
    };
    // BHN and INO hold the same IBAN. In unit 1, person 3 is kept off by MBKOD 'H' and person 4 by
    // an empty account, which leaves persons 1, 2, 5 and 6 for the bank list.
    const Person persons[] = {
        {1, "Ayşe", "Yılmaz", "TR120001000012345678901234", "TR120001000012345678901234", "E"},
        {2, "Şükrü", "Güneş", "TR980002000076543218765432", "TR980002000076543218765432", "Evet"},
        {3, "İsmail", "Çelik", "TR110003000011111111111111", "TR110003000011111111111111", "H"},  // off the list
        {4, "Gül", "Şahin", "", "", "E"},                                                          // no account
        {5, "Fatma", "Aydın", "TR550005000055555555555555", "TR550005000055555555555555", "E"},
        {6, "Oğuz", "Polat", "TR660006000066666666666666", "TR660006000066666666666666", "E"},
        {7, "Cem", "Meclis", "TR770007000077777777777777", "TR770007000077777777777777", "E"},
    };
    // TCKNO is "1000000" followed by the record number padded to four digits, e.g. 5 gives
    // "10000000005"; EMSNO becomes "E-5".
    for (const Person& p : persons)
        execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BHN,INO,MBKOD) VALUES (?,'M',?,?,?,?,?,?,?)",
                {p.pkayno, QStringLiteral("1000000%1").arg(p.pkayno, 4, 10, QLatin1Char('0')),
                 QStringLiteral("E-%1").arg(p.pkayno), QString::fromUtf8(p.name), QString::fromUtf8(p.surname),
                 QString::fromUtf8(p.bhn), QString::fromUtf8(p.ino), QString::fromUtf8(p.mbkod)});
    // Every row is stored for kMonth; year and kind are written as text, and the held amount goes
    // to ACIKKES.
    auto stored = [&db](int pkayno, int unit, int pkod, const char* year, const char* kind, double maas, double held) {
        execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,MAAS,ACIKKES) VALUES (?,?,?,?,?,?,?,?)",
                {pkayno, unit, pkod, QString::fromLatin1(year), kMonth, QString::fromLatin1(kind), maas, held});
    };
    stored(1, 1, 1, "2024", "1", 1000.50, 0);
    stored(1, 1, 1, "2024", "2", 100.25, 0);     // difference payroll
    stored(2, 1, 2, "2024", "1", 12.50, 0);
    stored(3, 1, 3, "2024", "1", 1500, 0);       // MBKOD 'H'
    stored(4, 1, 4, "2024", "1", 1600, 0);       // empty BHN
    stored(5, 1, 5, "2024", "1", 2000, 250.55);  // held in trust
    stored(5, 1, 5, "2024", "8", 50, 10);        // inflation difference with a held amount
    stored(6, 1, 6, "2024", "1", 500, 0);        // paid in two units
    stored(6, 2, 1, "2024", "1", 3000, 0);
    stored(6, 2, 1, "2024", "2", 40, 0);
    stored(7, 3, 1, "2024", "1", 800, 0);        // council unit
    // This row is left out of every 2024 total; if it counted, person 2 would get 1011,50 instead
    // of 12,50.
    stored(2, 1, 2, "2023", "1", 999, 0);        // the same month of another year
    t.commit();
}

BankDatabase::BankDatabase(const QString& bdtur) {
    // If the temporary folder could not be made this only records a failure, and the setup goes on
    // regardless.
    EXPECT_TRUE(dir_.isValid());
    file_ = dir_.filePath("PERSONEL.GDB");
    data::createNewDatabase(file_, {}, {QDate(2024, 3, 20), "sifre"});
    database_ = std::make_unique<data::Database>(QStringLiteral("bank-fixture"));
    database_->open(file_, {});
    fillBankMonth(database_->db(), bdtur);
}

// The connection is closed in the body, before any member, the temporary folder included, is
// destroyed.
BankDatabase::~BankDatabase() { database_->close(); }

void committed(const QSqlDatabase& db, const QString& sql) {
    data::Transaction t(db);
    execSql(db, sql);
    t.commit();
}

QByteArray cp1254(const QString& text) {
    // toStdString gives UTF-8, which utf8ToCp1254 takes; the bytes are copied with their length,
    // so an embedded zero byte does not cut them short.
    const std::string bytes = utf8ToCp1254(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString bordroExecutable() { return QStringLiteral(BORDRO_EXECUTABLE); }

// True when officeProgram names a program; tests that need LibreOffice skip otherwise.
bool officeAvailable() { return !exports::officeProgram().isEmpty(); }

}  // namespace bordro::testing
