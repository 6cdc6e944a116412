// The code lists every window, grid, report and export shows codes with: units, titles, unions,
// pension firms, earnings and deduction kinds from their tables, and the fixed lists of the card
// (marital and spouse states, personnel and insurance kinds, card states, yes/no, sex).
//
// One `CodeLists` is read per connection (`Session::codeLists()`), in one order per list, so that
// the same list never shows in two orders in two windows; a definitions window that saves a code
// table asks the session to read them again.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace bordro::data {

// A fixed code and its text, e.g. {"1", "Evli"}.
struct CodeChoice {
    QString code;
    QString text;
};
using CodeChoices = std::vector<CodeChoice>;

// The text of `code` in `list`; `code` itself when the list does not hold it.
QString textOfCode(const CodeChoices& list, const QString& code);

// The fixed lists of the payroll card and the registry, in code order. The marital and spouse
// states and the sexes are also rows of TNM, which the choice lists show (CodeLists below); these
// are the meanings the rest of the system reads the stored codes with.
const CodeChoices& maritalStates();    // MHAL: 1 Evli, 2 Bekar, 3 Boşanmış
const CodeChoices& spouseStates();     // ESI: 1 Çalışıyor, 2 Çalışmıyor, 3 Emekli
const CodeChoices& personnelKinds();   // PERTUR: M Memur, S Sözleşmeli, D Diğer
const CodeChoices& insuranceKinds();   // GSSTUR: E Emekli Sandığı, 5 5510 S.K., Y Yok, V Vekalet
const CodeChoices& cardStates();       // DURUM: E Evet, H Hayır, A Açığa Alınma, Ü Ücretsiz İzin
const CodeChoices& yesNo();            // E Evet, H Hayır
const CodeChoices& sexes();            // CINS: E Erkek, K Kadın

// A unit of this program (BIRIM rows with TUR 'M').
struct UnitCode {
    int BKOD = 0;
    QString BIRIM;
    QString MTUR;   // 'N' a normal unit; other letters the special payrolls' units
    QString AKTIF;  // 'P' closed
    bool open() const { return AKTIF != QLatin1String("P"); }
};

// A title (UNTAN).
struct TitleCode {
    int UKOD = 0;
    QString UNVAN;
};

// A union of this program (SENDIKA rows with TUR 'M').
struct UnionCode {
    int SENKOD = 0;
    QString SENDIKA;
    double ORN = 0;  // the dues rate; HTUR says per cent or per thousand
    QString HTUR;
};

// A private pension firm (BESFIRMA).
struct PensionFirmCode {
    int FKOD = 0;
    QString FIRMA;
};

// An earnings kind (MEMHESTUR).
struct EarningKindCode {
    int HNO = 0;
    QString ADI;
    QString DUR;  // 'V' an extra earning of the card (HNO 1..10), other values the fixed kinds
    QString TUR;  // 'S' a yes/no choice on KAZS<n> instead of the amount KAZ<n>
};

// A special-deduction kind (MEMKES).
struct DeductionKindCode {
    int HARNO = 0;
    QString KESADI;
    QString AKTIF;  // 'A' in use
    bool active() const { return AKTIF == QLatin1String("A"); }
};

class CodeLists {
public:
    // Reads every list from the database; throws DataError when a read fails.
    explicit CodeLists(const QSqlDatabase& db);

    const std::vector<UnitCode>& units() const { return units_; }                    // by BIRIM, then BKOD
    const std::vector<TitleCode>& titles() const { return titles_; }                 // by UNVAN, then UKOD
    const std::vector<UnionCode>& unions() const { return unions_; }                 // by SENKOD
    const std::vector<PensionFirmCode>& pensionFirms() const { return firms_; }      // by FKOD
    const std::vector<EarningKindCode>& earningKinds() const { return earnings_; }   // by HNO
    const std::vector<DeductionKindCode>& deductionKinds() const { return deductions_; }  // by HARNO
    // The small lists of TNM by TKOD: code KY (education: TKOD) and text ACIK.
    const CodeChoices& maritalChoices() const { return marital_; }      // TUR 2, stored in MHAL
    const CodeChoices& spouseChoices() const { return spouse_; }        // TUR 3, stored in ESI
    const CodeChoices& sexChoices() const { return sexes_; }            // TUR 5, stored in CINS
    const CodeChoices& educationChoices() const { return education_; }  // TUR 7, stored in OGRDUR

    // Look-ups by code; null when the code is not in the list.
    const UnitCode* unit(int BKOD) const;
    const TitleCode* title(int UKOD) const;
    const UnionCode* unionOf(int SENKOD) const;
    const PensionFirmCode* pensionFirm(int FKOD) const;
    const EarningKindCode* earningKind(int HNO) const;
    const DeductionKindCode* deductionKind(int HARNO) const;

    // Names by code; empty when the code is not in the list.
    QString unitName(int BKOD) const;
    QString titleName(int UKOD) const;

private:
    std::vector<UnitCode> units_;
    std::vector<TitleCode> titles_;
    std::vector<UnionCode> unions_;
    std::vector<PensionFirmCode> firms_;
    std::vector<EarningKindCode> earnings_;
    std::vector<DeductionKindCode> deductions_;
    CodeChoices marital_, spouse_, sexes_, education_;
};

}  // namespace bordro::data
