// The rules behind the registry and children windows: identity number check digits, the
// calendar-origin age and seniority counts, and the reading of the identity answer file.
#include "data/children.h"
#include "data/registry.h"

#include <gtest/gtest.h>

using namespace bordro::data;

namespace {

// Each case isolates one refusal. All the malformed inputs except the two length cases are 11
// characters long, so the letter is reported as NotDigits and the leading zero as FirstDigitZero
// rather than WrongLength. The two check-digit cases differ from the valid "10000000146" in one
// digit each: the tenth (4 to 3) or the eleventh (6 to 7).
TEST(IdentityNumber, LengthDigitsAndCheckDigits) {
    const struct {
        const char* number;
        IdentityNumberCheck expected;
    } cases[] = {
        {"10000000146", IdentityNumberCheck::Valid},
        {"12345678950", IdentityNumberCheck::Valid},
        {"45678912316", IdentityNumberCheck::Valid},
        {"", IdentityNumberCheck::Empty},
        {"1000000014", IdentityNumberCheck::WrongLength},
        {"100000001460", IdentityNumberCheck::WrongLength},
        {"1000000014A", IdentityNumberCheck::NotDigits},
        {"01234567890", IdentityNumberCheck::FirstDigitZero},
        {"10000000136", IdentityNumberCheck::CheckDigits},  // tenth digit wrong
        {"10000000147", IdentityNumberCheck::CheckDigits},  // eleventh digit wrong
        {"11111111111", IdentityNumberCheck::CheckDigits},
    };
    // The number is streamed after each failure so that a mismatch names its case. Valid is
    // expected to have an empty message and a failed check a non-empty one.
    for (const auto& c : cases) EXPECT_EQ(checkIdentityNumber(QString::fromLatin1(c.number)), c.expected) << c.number;
    EXPECT_TRUE(identityNumberMessage(IdentityNumberCheck::Valid).isEmpty());
    EXPECT_FALSE(identityNumberMessage(IdentityNumberCheck::CheckDigits).isEmpty());
}

// Besides the leap-day lag, the cases pin the edges: a birth date after today and an invalid birth
// date both give 0, never a negative age.
TEST(ChildAge, CalendarOriginRule) {
    const struct {
        QDate birth, today;
        int age;
    } cases[] = {
        {QDate(2013, 1, 10), QDate(2020, 1, 10), 6},  // the seventh birthday still reads 6
        {QDate(2013, 1, 10), QDate(2020, 1, 11), 6},  // one 29 February in between: two days late
        {QDate(2013, 1, 10), QDate(2020, 1, 12), 7},
        {QDate(2010, 3, 10), QDate(2017, 3, 10), 6},  // two 29 Februaries: one day late
        {QDate(2010, 3, 10), QDate(2017, 3, 11), 7},
        {QDate(2024, 9, 20), QDate(2024, 9, 20), 0},  // the "99" of the first days
        {QDate(2024, 9, 19), QDate(2024, 9, 20), 0},
        {QDate(2024, 9, 18), QDate(2024, 9, 20), 0},
        {QDate(2025, 1, 1), QDate(2024, 9, 20), 0},   // not born yet
        {QDate(), QDate(2024, 9, 20), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COCUKYAS(c.birth, c.today), c.age) << c.birth.toString().toStdString() << " / "
                                                     << c.today.toString().toStdString();
}

// With today 2020-01-12, the first date is 7 by the previous test, the fourth 19, the third 0 and
// the invalid date 0 as well. All four are counted, two in each group, and an empty list gives a
// value-initialized ChildCounts.
TEST(ChildAge, GroupsAroundSix) {
    const QDate today(2020, 1, 12);
    EXPECT_EQ(countChildren({QDate(2013, 1, 10), QDate(), QDate(2019, 6, 1), QDate(2001, 1, 1)}, today),
              (ChildCounts{2, 2}));
    EXPECT_EQ(countChildren({}, today), ChildCounts{});
}

// The years come zero-padded to two digits: 4 years and 200 days gives "04", under a year gives
// "00", and 1990-01-01 to 2024-09-20 gives 34 completed years. An invalid start gives an empty
// text, not "00".
TEST(Seniority, TwoDigitYears) {
    const QDate today(2024, 9, 20);
    EXPECT_EQ(seniorityYearsText(today.addYears(-4).addDays(-200), today), "04");
    EXPECT_EQ(seniorityYearsText(today.addDays(-100), today), "00");
    EXPECT_EQ(seniorityYearsText(today, today), "00");
    EXPECT_EQ(seniorityYearsText(QDate(1990, 1, 1), today), "34");
    EXPECT_EQ(seniorityYearsText(QDate(), today), "");
}

// Builds the 20 lines of a found person without any address section: the status line padded with
// spaces, the asked number at index 2, the birth date at index 8 written day/month/year, and the
// district code "1219" at index 18.
QStringList found(const QString& number) {
    QStringList lines = {" HK1:0 ", "BULUNDU", number, "KEMAL", "ÇELİK", "OSMAN", "GÜLSÜM", "EVLİ", "7/3/1985", "ERKEK",
                         "SEYHAN", "12", "34", "YENİ MAH", "101", "ADANA", "1", "CEYHAN", "1219", "-"};
    return lines;
}

// The expected 1985-03-07 shows that "7/3/1985" is read day first. The address parts are trimmed
// ("  5 " becomes "5") and the empty ones leave no double spaces.
TEST(IdentityAnswerFile, FoundWithAddress) {
    QStringList lines = found("10000000146");
    lines << "HK2:0" << "x" << "y" << "ADANA" << "1" << "CEYHAN" << "1219" << "" << "" << "KÖY" << "MAHALLE" << "9"
          << "SOKAK" << "3" << "  5 " << "";
    const IdentityAnswerRead read = readIdentityAnswer(lines, "10000000146");
    ASSERT_EQ(read.state, IdentityAnswerState::Found);
    EXPECT_EQ(read.answer.ADI, "KEMAL");
    EXPECT_EQ(read.answer.DTAR, QDate(1985, 3, 7));
    EXPECT_EQ(read.answer.ILCEKODU, "1219");
    EXPECT_TRUE(read.answer.addressFound);
    EXPECT_EQ(identityAnswerAddress(read.answer), "KÖY MAHALLE SOKAK 5");  // no town, no inner door
}

// An HK2:1 section still counts as Found, with its text kept in addressError. The malformed cases
// show that the address section is required, that a service error needs its text line (which comes
// back trimmed), that an unknown status code is refused, and that a birth date with dots instead
// of slashes rejects the whole file.
TEST(IdentityAnswerFile, EveryRefusal) {
    const QString asked = "10000000146";
    QStringList noAddress = found(asked);
    noAddress << "HK2:1" << "ADRES YOK";
    const IdentityAnswerRead ok = readIdentityAnswer(noAddress, asked);
    ASSERT_EQ(ok.state, IdentityAnswerState::Found);
    EXPECT_FALSE(ok.answer.addressFound);
    EXPECT_EQ(ok.answer.addressError, "ADRES YOK");

    QStringList addressCut = found(asked);
    addressCut << "HK2:0" << "x" << "y" << "ADANA";
    QStringList badDate = noAddress;
    badDate[8] = "7.3.1985";
    const QString malformed = "DİKKAT! NVI.TXT dosyası eksik ya da bozuk. Hiçbir bilgi aktarılmadı.";
    const struct {
        const char* name;
        QStringList lines;
        IdentityAnswerState state;
        QString message;
    } cases[] = {
        {"empty", {}, IdentityAnswerState::Malformed, malformed},
        {"service error", {"HK1:1", " YETKİ YOK "}, IdentityAnswerState::ServiceError, "YETKİ YOK"},
        {"service error without text", {"HK1:1"}, IdentityAnswerState::Malformed, malformed},
        {"unknown first line", {"HK1:7", "x"}, IdentityAnswerState::Malformed, malformed},
        {"mismatch", found("12345678950"), IdentityAnswerState::Mismatch, "Dikkat! Aranan TCK ile Sorgu uyuşmazlığı var."},
        {"cut after the person", found(asked), IdentityAnswerState::Malformed, malformed},
        {"cut in the address", addressCut, IdentityAnswerState::Malformed, malformed},
        {"date form", badDate, IdentityAnswerState::Malformed, malformed},
    };
    for (const auto& c : cases) {
        const IdentityAnswerRead read = readIdentityAnswer(c.lines, asked);
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_EQ(read.message, c.message) << c.name;
    }
}

// Lines are split on CRLF as well as LF with no trailing empty line, and the same text comes out
// whether the bytes are in the code page or in UTF-8.
TEST(IdentityAnswerFile, CodePageAndLineEnds) {
    const QByteArray ansi("HK1:1\r\n\xDD\xDE\xDD\xD0\r\n");  // "İŞİĞ" in Windows-1254
    EXPECT_EQ(identityAnswerLines(ansi), (QStringList{"HK1:1", "İŞİĞ"}));
    EXPECT_EQ(identityAnswerLines(QString("HK1:1\nİŞİĞ").toUtf8()), (QStringList{"HK1:1", "İŞİĞ"}));
}

}  // namespace
