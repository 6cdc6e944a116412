// The civil registry (SICIL): one row per person, keyed by PKAYNO from the generator GEN_PKAYNO.
// Rows are read, added and changed here; they are never deleted. Also the reads of the personnel
// detail list and the answer file of the identity query (NVI.TXT).
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// After the Qt headers: the toolkit's code generator reads the windows' headers that include this
// one and cannot parse the standard headers behind the money type unless Qt's come first.
#include "core/currency.h"

#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

// ---- identity number ----------------------------------------------------------------------

enum class IdentityNumberCheck { Valid, Empty, WrongLength, NotDigits, FirstDigitZero, CheckDigits };

// The T.C. identity number rules: 11 digits, the first not 0; the 10th digit is
// (7 × (d1+d3+d5+d7+d9) − (d2+d4+d6+d8)) mod 10 and the 11th is (d1+…+d10) mod 10.
IdentityNumberCheck checkIdentityNumber(const QString& number);

// The Turkish message for a failed check; empty for Valid.
QString identityNumberMessage(IdentityNumberCheck check);

// ---- registry rows --------------------------------------------------------------------------

// The columns the registry editor reads and writes, in the editor's order.
const QStringList& registryColumns();

// The row as column → value (empty map when there is no such row). Texts are trimmed; the amounts
// FHTUT and IHTUT are `Currency` values (QVariant::fromValue), an empty amount a null QVariant.
QVariantMap readRegistryRow(const QSqlDatabase& db, int PKAYNO);

// Stores a registry row in one transaction: PKAYNO 0 inserts a new row (TUR 'M') whose number
// comes from GEN_PKAYNO, any other PKAYNO updates that row. `values` holds the columns of
// registryColumns() (missing ones are stored empty; an empty text is stored as NULL; the amounts
// FHTUT and IHTUT as `Currency` values).
// `beforeCommit` (may be empty) runs inside the transaction with the row's number: the audit row
// goes in with the row or not at all. Returns the row's PKAYNO. Throws DataError.
int storeRegistryRow(const QSqlDatabase& db, int PKAYNO, const QVariantMap& values,
                     const std::function<void(int PKAYNO)>& beforeCommit = {});

enum class RegistryOrder { PensionNumber, Name };

struct RegistryListRow {
    int PKAYNO = 0;
    QString ADSOY;
    QString EMSNO;
    QString TCKNO;
    QString BABA;
};

std::vector<RegistryListRow> readRegistryList(const QSqlDatabase& db, RegistryOrder order);

// KIDEM of the person's first payroll card; nothing when the person has no card.
std::optional<int> cardSeniority(const QSqlDatabase& db, int PKAYNO);

// "Kıd.Yılı": the two-digit year count of the calendar-origin rule from KGT to today ("00" for
// less than a year); empty without KGT.
QString seniorityYearsText(const QDate& KGT, const QDate& today);

// A code with its display text, for the lookup lists.
struct CodeText {
    int code = 0;
    QString text;
};
std::vector<CodeText> provinces(const QSqlDatabase& db);               // IL by code
std::vector<CodeText> districts(const QSqlDatabase& db, int ILKOD);    // ILCE of a province
std::vector<CodeText> educationLevels(const QSqlDatabase& db);         // TNM list 7 (TKOD, ACIK)
std::optional<int> provinceOfDistrict(const QSqlDatabase& db, int ILCEKOD);

// Identity query settings of the institution (PTANIM.NVIUSR, NVIPSWD).
struct IdentityServiceLogin {
    QString user;
    QString password;
};
IdentityServiceLogin identityServiceLogin(const QSqlDatabase& db);

// ---- identity query answer (NVI.TXT) --------------------------------------------------------

struct IdentityAnswer {
    // Lines 3 to 19 of a found person.
    QString TCKNO, ADI, SOYADI, BABA, ANA, MEDENIHAL;
    QDate DTAR;
    QString CINSIYET, DYER, AILESIRANO, BIREYSIRANO, MAHALLEKOY, CILTNO, IL, ILKODU, ILCE, ILCEKODU;
    // Lines 21 to 36: the address, or the service's reason for having none.
    bool addressFound = false;
    QString addressError;
    QString AIL, AILKODU, AILCE, AILCEKODU, BELDE, BELDEKODU, KOY, MAHALLE, MAHALLEKODU, CADDESOKAK,
        CADDESOKAKKODU, DISKAPINO, ICKAPINO;
};

enum class IdentityAnswerState {
    Found,         // `answer` holds the person
    ServiceError,  // "HK1:1": `message` is the service's own text
    Mismatch,      // another identity number than the one asked for
    Malformed,     // short, unknown markers or an unreadable date: nothing may be copied
};

struct IdentityAnswerRead {
    IdentityAnswerState state = IdentityAnswerState::Malformed;
    QString message;  // the text to show for every state but Found
    IdentityAnswer answer;
};

inline const QString kIdentityMismatchMessage = QStringLiteral("Dikkat! Aranan TCK ile Sorgu uyuşmazlığı var.");
inline const QString kIdentityFileMalformedMessage =
    QStringLiteral("DİKKAT! NVI.TXT dosyası eksik ya da bozuk. Hiçbir bilgi aktarılmadı.");

// Reads the lines of NVI.TXT (each line is trimmed first) for the identity number `asked`.
IdentityAnswerRead readIdentityAnswer(const QStringList& lines, const QString& asked);

// The file's text: UTF-8 when it is well-formed UTF-8, otherwise the Windows-1254 code page.
QStringList identityAnswerLines(const QByteArray& bytes);

// ADRES from the answer: town, village, quarter, street and outer door number joined by blanks,
// then "/" and the inner door number; each part only when not empty.
QString identityAnswerAddress(const IdentityAnswer& answer);

// ---- personnel detail list -------------------------------------------------------------------

struct PersonnelDetailRow {
    int PKAYNO = 0;
    QString ADSOY;
    int SNFKOD = 0;
    QString UNVAN;
    int DER = 0, KAD = 0, EGOS = 0, YOP = 0, OHT = 0, EKOD = 0;
    QString MHAL, ESI;
    QDate KGT;
    int BKOD = 0;
    QString BIRIM;
    int COC1 = 0, COC2 = 0, KIDEM = 0;
    QString OGRDUR;
    // From the person's stored monthly payroll of the period in this unit (0 when none), as stored
    // (four decimals): COCYRDTOP is COCYRD + COCYRD1, SENDIKA is SEN1 + SEN2 + SEN3.
    Currency COCYRDTOP, AILEYRD, VIADE, FAZMES, KAZ6, SENDIKA;
};

// The latest month of `year` with a stored monthly payroll (of unit BKOD, or of any unit when 0);
// 0 when none.
int latestPayrollMonth(const QSqlDatabase& db, const QString& year, int BKOD);

// The active people of this program's units (of unit BKOD, or of every unit when 0) with the
// amounts of their monthly payroll of `year`/`month`.
std::vector<PersonnelDetailRow> readPersonnelDetails(const QSqlDatabase& db, const QString& year, int month, int BKOD);

// Marital and spouse texts of the detail list ("Evli", "Çalışıyor", ...), from the code lists'
// maritalStates() and spouseStates(); empty for other codes.
QString maritalText(const QString& MHAL);
QString spouseText(const QString& ESI);

}  // namespace bordro::data
