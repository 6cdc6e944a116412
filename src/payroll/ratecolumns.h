// The columns of the legal-rate row (`MEMKANOR`) and the tax-rate row (`VEROR`) that the rate
// context reads, in one place for every reader of rates (the database run and `bordro compute`).
// `Row` answers `double number(const char* column)` and `int integer(const char* column)`; an
// empty column reads as 0. Conversions (percent → fraction and so on) happen in ORANLAR.
#pragma once

#include "payroll/rates.h"

namespace bordro::payroll {

template <class Row>
MemkanorRow readMemkanorColumns(const Row& row)
{
    MemkanorRow r;
    r.KATSAYI = row.number("KATSAYI");
    r.YOD = row.number("YOD");
    r.KAK = row.number("KAK");
    r.TAK = row.number("TAK");
    r.TAG = row.number("TAG");
    r.EYMG = row.number("EYMG");
    r.EMKESM = row.number("EMKESM");
    r.EMKESD = row.number("EMKESD");
    r.SAKDER1 = row.number("SAKDER1");
    r.SAKDER2 = row.number("SAKDER2");
    r.SAKDER3 = row.number("SAKDER3");
    r.INDIRIM = row.number("INDIRIM");
    r.AYRDP = row.number("AYRDP");
    r.CYRDP1 = row.number("CYRDP1");
    r.CYRDP2 = row.number("CYRDP2");
    r.RPOR = row.number("RPOR");
    r.KEF = row.number("KEF");
    r.EGOSK = row.number("EGOSK");
    r.EGOSB = row.number("EGOSB");
    r.EGOSEB = row.number("EGOSEB");
    r.EGOS4 = row.number("EGOS4");
    r.EGOS5 = row.number("EGOS5");
    r.EGOS6 = row.number("EGOS6");
    r.EGOS7 = row.number("EGOS7");
    r.MYOI = row.number("MYOI");
    r.MYOP = row.number("MYOP");
    r.GSSI = row.number("GSSI");
    r.GSSP = row.number("GSSP");
    r.YEMEK = row.number("YEMEK");
    return r;
}

template <class Row>
VerorRow readVerorColumns(const Row& row)
{
    VerorRow r;
    r.UST1 = row.number("UST1");
    r.UST2 = row.number("UST2");
    r.UST3 = row.number("UST3");
    r.UST4 = row.number("UST4");
    r.OR1 = row.number("OR1");
    r.OR2 = row.number("OR2");
    r.OR3 = row.number("OR3");
    r.OR4 = row.number("OR4");
    r.DVER = row.number("DVER");
    r.ASUCR = row.number("ASUCR");
    r.BEKOR = row.number("BEKOR");
    r.EV1OR = row.number("EV1OR");
    r.EV2OR = row.number("EV2OR");
    r.COC1OR = row.number("COC1OR");
    r.COC2OR = row.number("COC2OR");
    r.COC3OR = row.number("COC3OR");
    r.COC4OR = row.number("COC4OR");
    r.COC5OR = row.number("COC5OR");
    r.COC6OR = row.number("COC6OR");
    r.AGIUST = row.number("AGIUST");
    r.KAZVEROR = row.integer("KAZVEROR");
    r.SOZPERVOR = row.integer("SOZPERVOR");
    return r;
}

}  // namespace bordro::payroll
