/*
 * Spells out an amount text in Turkish words with no spaces between them, and puts dots into digit
 * strings for right-aligned fields. YAZIYACEVIR copies the lira digits into a fixed array of 12
 * slots, padded on the left, reads it in groups of three, and joins words from tables whose entry
 * 0 is empty, so a zero digit adds nothing. For the kuruş it reads the first two of at most four
 * characters after the comma.
 */
#include "core/words.h"

#include <array>
#include <stdexcept>

namespace bordro {

namespace {

constexpr std::array<std::string_view, 10> kHundreds = {
    "", "Yüz", "İkiyüz", "Üçyüz", "Dörtyüz", "Beşyüz", "Altıyüz", "Yediyüz", "Sekizyüz", "Dokuzyüz",
};

constexpr std::array<std::string_view, 10> kTens = {
    "", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan",
};

constexpr std::array<std::string_view, 10> kOnes = {
    "", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz",
};

// Four groups of three digits: billions, millions, thousands and ones.
constexpr std::size_t kLiraPositions = 12;
constexpr std::size_t kFractionCharacters = 4;

[[noreturn]] void throwUnreadable(std::string_view amountText, std::string_view reason)
{
    throw std::invalid_argument("Tutar yazıya çevrilemez ('" + std::string(amountText) + "'): " +
                                std::string(reason));
}

}  // namespace

std::string YAZIYACEVIR(std::string_view amountText)
{
    const std::size_t comma = amountText.find(',');
    const std::string_view liraText = amountText.substr(0, comma);
    const std::string_view fractionText =
        comma == std::string_view::npos ? std::string_view{} : amountText.substr(comma + 1, kFractionCharacters);

    const std::size_t n = liraText.size();
    // This check must come before the loop, because the index kLiraPositions - n + i + 1 would
    // underflow for n > 12.
    if (n > kLiraPositions)
        throwUnreadable(amountText, "virgülden önce en çok 12 hane olabilir");

    // Digits of the lira part left-padded to 12 positions; positions 1-3 are
    // the billions, 4-6 the millions, 7-9 the thousands, 10-12 the ones.
    std::array<std::size_t, kLiraPositions + 1> d{};  // d[1]..d[12]; padding reads as 0
    for (std::size_t i = 0; i < n; ++i) {
        const char c = liraText[i];
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            throwUnreadable(amountText, "rakam olmayan karakter");
        // For "1234" (n = 4), i = 0 stores 1 in d[9] and i = 3 stores 4 in d[12].
        d[kLiraPositions - n + i + 1] = static_cast<std::size_t>(c - '0');
    }

    const auto group = [&d](std::size_t first) {
        return std::string(kHundreds[d[first]]) + std::string(kTens[d[first + 1]]) +
               std::string(kOnes[d[first + 2]]);
    };
    const auto groupValue = [&d](std::size_t first) { return d[first] * 100 + d[first + 1] * 10 + d[first + 2]; };

    // The group words follow the length of the text: "Milyar" comes whenever
    // the text reaches the billions, "Milyon" and "Bin" only for a group that
    // is not 000.
    std::string words;
    if (n > 9)
        words += group(1) + "Milyar";
    if (n > 6) {
        words += group(4);
        if (groupValue(4) != 0)
            words += "Milyon";
    }
    // For "1234" the thousands group is 001: hundreds and tens are empty, the ones word is
    // skipped, and the result is "Bin". For "21000" the group is 021, giving "YirmiBir" and then
    // "Bin".
    if (n > 3) {
        // One thousand is "Bin", not "BirBin".
        words += kHundreds[d[7]];
        words += kTens[d[8]];
        if (groupValue(7) != 1)
            words += kOnes[d[9]];
        if (groupValue(7) != 0)
            words += "Bin";
    }
    // An all-zero or empty lira part adds no word, so "0" gives ".TL " and ",50" gives ".TL
    // Elli.KR".
    if (n > 0)
        words += group(10);

    std::string kurusWords;
    if (!fractionText.empty()) {
        for (const char c : fractionText)
            if (c < '0' || c > '9')
                throwUnreadable(amountText, "kuruş hanelerinde rakam olmayan karakter");
        // A single digit counts as tens: "5" gives "Elli" and "05" gives "Beş". "00" gives an
        // empty kurusWords, so the result has no ".KR" part.
        const auto tens = static_cast<std::size_t>(fractionText[0] - '0');
        const auto ones = fractionText.size() > 1 ? static_cast<std::size_t>(fractionText[1] - '0') : 0;
        kurusWords = std::string(kTens[tens]) + std::string(kOnes[ones]);
    }

    if (kurusWords.empty())
        return words + ".TL ";
    return words + ".TL " + kurusWords + ".KR";
}

std::string NOKTALIHIZALA(std::string_view digits, int width)
{
    std::string dotted(digits);
    // Dots are inserted from the right, so earlier dots never shift later positions. For
    // "1234567", n = 7 gives "1234.567", then n = 4 gives "1.234.567", and then the loop stops.
    for (std::size_t n = dotted.size(); n > 3; n -= 3)
        dotted.insert(n - 3, 1, '.');  // before the character at position n - 2, counted from 1

    // A zero or negative width means no padding at all.
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (dotted.size() >= field)
        return dotted;
    return std::string(field - dotted.size(), ' ') + dotted;
}

}  // namespace bordro
