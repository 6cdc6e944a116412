/*
 * Tests YAZIYACEVIR, which writes a comma-decimal amount in Turkish words: lira followed by ".TL
 * ", then kuruş followed by ".KR" only when the kuruş are not zero. The lira part is split into
 * groups of three digits with Milyar, Milyon and Bin, and no more than twelve digits are accepted.
 * It also tests NOKTALIHIZALA, which adds a dot every three digits and pads on the left to a
 * width.
 */
#include "core/words.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bordro {
namespace {

struct WordsCase {
    std::string_view amount;
    std::string_view words;
};

// Zero lira write no words, so "0,00" gives only ".TL ".
TEST(AmountInWords, ReadsLiraAndKurus)
{
    // A result without kuruş ends with the space of ".TL ".
    const WordsCase cases[] = {
        {"1234,56", "BinİkiyüzOtuzDört.TL ElliAltı.KR"},
        {"2000000", "İkiMilyon.TL "},
        {"101000,05", "YüzBirBin.TL Beş.KR"},
        {"0,00", ".TL "},
        {"1000", "Bin.TL "},
        {"1001000", "BirMilyonBin.TL "},
        {"11000", "OnBirBin.TL "},
        {"1000000", "BirMilyon.TL "},
        {"1000000000", "BirMilyar.TL "},
        {"100", "Yüz.TL "},
        {"12,5", "Onİki.TL Elli.KR"},
        {"12,05", "Onİki.TL Beş.KR"},
        {",50", ".TL Elli.KR"},
        // Only the first two decimals are read, never rounded.
        {"12,567", "Onİki.TL ElliAltı.KR"},
        {"12,9999", "Onİki.TL DoksanDokuz.KR"},
        {"12,00999", "Onİki.TL "},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(YAZIYACEVIR(c.amount), c.words) << c.amount;
}

// "Bir" before Bin is dropped only when the thousands group is exactly 1, so 201000 gives
// "İkiyüzBirBin". Millions and milliards always keep it.
TEST(AmountInWords, GroupsAndTheWordOne)
{
    const WordsCase cases[] = {
        {"1", "Bir.TL "},
        {"10", "On.TL "},
        {"1001", "BinBir.TL "},
        {"2001", "İkiBinBir.TL "},
        {"100000", "YüzBin.TL "},
        {"201000", "İkiyüzBirBin.TL "},  // only a thousands group of exactly 1 drops "Bir"
        {"1000001", "BirMilyonBir.TL "},
        {"1000000001", "BirMilyarBir.TL "},
        {"1001001001", "BirMilyarBirMilyonBinBir.TL "},
        {"5000000000", "BeşMilyar.TL "},
        {"999999999999", "DokuzyüzDoksanDokuzMilyarDokuzyüzDoksanDokuzMilyonDokuzyüzDoksanDokuzBinDokuzyüzDoksanDokuz.TL "},
        {"123456789012,34", "YüzYirmiÜçMilyarDörtyüzElliAltıMilyonYediyüzSeksenDokuzBinOnİki.TL OtuzDört.KR"},
        {"1,10", "Bir.TL On.KR"},
        {"0,5", ".TL Elli.KR"},
        {"0,01", ".TL Bir.KR"},
        {"12,", "Onİki.TL "},
        {"", ".TL "},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(YAZIYACEVIR(c.amount), c.words) << c.amount;
}

TEST(AmountInWords, RefusesTextsWithoutAReading)
{
    // Texts with a sign, grouping dots, thirteen lira digits, or any non-digit outside the single
    // comma throw invalid_argument.
    const std::string_view texts[] = {"-5", "1.234,56", "1234567890123", "12,5a", "12,-5", "1e3"};
    for (const std::string_view text : texts)
        EXPECT_THROW(YAZIYACEVIR(text), std::invalid_argument) << text;
}

TEST(DottedNumbers, DotsEveryThreeDigitsAndAlignsRight)
{
    // The cases show that the width counts the dots: "1000" in 7 is two spaces followed by
    // "1.000".
    const struct {
        std::string_view digits;
        int width;
        std::string_view expected;
    } cases[] = {
        {"123", 5, "  123"},
        {"1000", 7, "  1.000"},
        {"1234567", 9, "1.234.567"},
        {"1234567", 15, "      1.234.567"},
        {"1234567890", 15, "  1.234.567.890"},
        {"123456", 7, "123.456"},
        {"12", 2, "12"},
        {"", 3, "   "},
        // A field too small widens to the whole dotted text.
        {"1234567", 0, "1.234.567"},
        {"1234567", 5, "1.234.567"},
        {"1000", -1, "1.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NOKTALIHIZALA(c.digits, c.width), c.expected) << c.digits << " in " << c.width;
}

}  // namespace
}  // namespace bordro
