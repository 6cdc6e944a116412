/*
 * Holds the code lists the windows show codes with. The fixed lists are function-local statics
 * built on first use. CodeLists reads each table once in its constructor, in a fixed order per
 * list, and its look-ups search those vectors in place.
 */
#include "data/codelists.h"

#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace bordro::data {

namespace {

// Linear search for the first item whose int key member equals `key`. It returns a pointer into
// the vector, which stays valid while the vector is unchanged, or null when nothing matches.
template <class T, class Key>
const T* find(const std::vector<T>& list, Key key, int T::*member) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.*member == key; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

// The first match wins, and an unknown code comes back as it is; for example, "4" in
// maritalStates() gives "4".
QString textOfCode(const CodeChoices& list, const QString& code) {
    for (const CodeChoice& item : list)
        if (item.code == code) return item.text;
    return code;
}

// The static is initialised once on the first call, so every caller gets a reference to the same
// list.
const CodeChoices& maritalStates() {
    static const CodeChoices list = {{"1", "Evli"}, {"2", "Bekar"}, {"3", "Boşanmış"}};
    return list;
}

const CodeChoices& spouseStates() {
    static const CodeChoices list = {{"1", "Çalışıyor"}, {"2", "Çalışmıyor"}, {"3", "Emekli"}};
    return list;
}

const CodeChoices& personnelKinds() {
    static const CodeChoices list = {{"M", "Memur"}, {"S", "Sözleşmeli"}, {"D", "Diğer"}};
    return list;
}

const CodeChoices& insuranceKinds() {
    static const CodeChoices list = {{"E", "Emekli Sandığı"}, {"5", "5510 S.K."}, {"Y", "Yok"}, {"V", "Vekalet"}};
    return list;
}

const CodeChoices& cardStates() {
    static const CodeChoices list = {{"E", "Evet"}, {"H", "Hayır"}, {"A", "Açığa Alınma"}, {"Ü", "Ücretsiz İzin"}};
    return list;
}

const CodeChoices& yesNo() {
    static const CodeChoices list = {{"E", "Evet"}, {"H", "Hayır"}};
    return list;
}

const CodeChoices& sexes() {
    static const CodeChoices list = {{"E", "Erkek"}, {"K", "Kadın"}};
    return list;
}

// Each block scopes its own query and NamedRow. A failing execSql throws out of the constructor,
// so no partly filled CodeLists is ever returned.
CodeLists::CodeLists(const QSqlDatabase& db) {
    {
        QSqlQuery q = execSql(db, "SELECT BKOD, BIRIM, MTUR, AKTIF FROM BIRIM WHERE TUR='M' ORDER BY BIRIM, BKOD");
        const NamedRow row(q);
        while (q.next()) units_.push_back({row.integer("BKOD"), row.text("BIRIM"), row.text("MTUR"), row.text("AKTIF")});
    }
    {
        QSqlQuery q = execSql(db, "SELECT UKOD, UNVAN FROM UNTAN ORDER BY UNVAN, UKOD");
        const NamedRow row(q);
        while (q.next()) titles_.push_back({row.integer("UKOD"), row.text("UNVAN")});
    }
    {
        QSqlQuery q = execSql(db, "SELECT SENKOD, SENDIKA, ORN, HTUR FROM SENDIKA WHERE TUR='M' ORDER BY SENKOD");
        const NamedRow row(q);
        while (q.next())
            unions_.push_back({row.integer("SENKOD"), row.text("SENDIKA"), row.number("ORN"),
                               row.text("HTUR")});
    }
    {
        QSqlQuery q = execSql(db, "SELECT FKOD, FIRMA FROM BESFIRMA ORDER BY FKOD");
        const NamedRow row(q);
        while (q.next()) firms_.push_back({row.integer("FKOD"), row.text("FIRMA")});
    }
    {
        QSqlQuery q = execSql(db, "SELECT HNO, ADI, DUR, TUR FROM MEMHESTUR ORDER BY HNO");
        const NamedRow row(q);
        while (q.next()) earnings_.push_back({row.integer("HNO"), row.text("ADI"), row.text("DUR"), row.text("TUR")});
    }
    {
        QSqlQuery q = execSql(db, "SELECT HARNO, KESADI, AKTIF FROM MEMKES ORDER BY HARNO");
        const NamedRow row(q);
        while (q.next()) deductions_.push_back({row.integer("HARNO"), row.text("KESADI"), row.text("AKTIF")});
    }
    {
        // The four TNM kinds come from one query ordered by TKOD, so each list keeps TKOD order.
        QSqlQuery q = execSql(db, "SELECT TKOD, TUR, KY, ACIK FROM TNM WHERE TUR IN (2, 3, 5, 7) ORDER BY TKOD");
        const NamedRow row(q);
        while (q.next()) {
            switch (row.integer("TUR")) {
            case 2: marital_.push_back({row.text("KY"), row.text("ACIK")}); break;
            case 3: spouse_.push_back({row.text("KY"), row.text("ACIK")}); break;
            case 5: sexes_.push_back({row.text("KY"), row.text("ACIK")}); break;
            // Because of the WHERE clause, only TUR 7 reaches the default case. Education uses
            // TKOD, turned into text, as its code instead of KY.
            default: education_.push_back({QString::number(row.integer("TKOD")), row.text("ACIK")}); break;
            }
        }
    }
}

// Each look-up is linear in the size of its list.
const UnitCode* CodeLists::unit(int BKOD) const { return find(units_, BKOD, &UnitCode::BKOD); }
const TitleCode* CodeLists::title(int UKOD) const { return find(titles_, UKOD, &TitleCode::UKOD); }
const UnionCode* CodeLists::unionOf(int SENKOD) const { return find(unions_, SENKOD, &UnionCode::SENKOD); }
const PensionFirmCode* CodeLists::pensionFirm(int FKOD) const { return find(firms_, FKOD, &PensionFirmCode::FKOD); }
const EarningKindCode* CodeLists::earningKind(int HNO) const { return find(earnings_, HNO, &EarningKindCode::HNO); }
const DeductionKindCode* CodeLists::deductionKind(int HARNO) const {
    return find(deductions_, HARNO, &DeductionKindCode::HARNO);
}

QString CodeLists::unitName(int BKOD) const {
    // A missing unit gives an empty QString rather than a null pointer dereference.
    const UnitCode* u = unit(BKOD);
    return u ? u->BIRIM : QString();
}

QString CodeLists::titleName(int UKOD) const {
    const TitleCode* t = title(UKOD);
    return t ? t->UNVAN : QString();
}

}  // namespace bordro::data
