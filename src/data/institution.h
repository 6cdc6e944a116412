#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace bordro::data {

// The run values the main window reads from the one PTANIM row (TANIMOKU). One-character flags
// are kept as text; a value other than the expected letter counts as "no".
struct Institution {
    QString CYIL;         // working year
    QString KURUM;        // institution name
    QString MAIL;
    QString FORM;         // 'E': promotion-date checks
    QString BORTEK;       // 'E': child-allowance age check
    QString MKESDUR;
    QString HBORKESDUR;
    QString ONIZ;
    QString OTOODE;
    QString TUR;          // first character
    QString IZL;          // first character; 'E': audit trail on
    QString UDUR;         // 'E': users log in
    QString ASUCISTISNA;
    bool PEKFARK = false;
    QString YEMEKGV;      // first character of "True"/"False"
    QString YEMEKGSS;
    int MBKOD = 0;        // active unit
    int MODEMEBKOD = 0;   // payment unit
    QString NVIUSR;
    QByteArray LOGO;      // picture bytes; empty when none

    bool auditOn() const { return IZL == QLatin1String("E") && UDUR == QLatin1String("E"); }
    bool loginRequired() const { return UDUR == QLatin1String("E"); }
};

// Reads the PTANIM row. Throws DataError.
Institution readInstitution(const QSqlDatabase& db);

// Stores the working year CYIL (the working-year dialog).
void saveWorkingYear(const QSqlDatabase& db, const QString& year);

}  // namespace bordro::data
