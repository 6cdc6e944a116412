// Amounts in Turkish words for official documents, and right-aligned numbers
// with thousands dots.
#pragma once

#include <string>
#include <string_view>

namespace bordro {

// The amount in words followed by the currency words, written without spaces
// between words: "1234,56" → "BinİkiyüzOtuzDört.TL ElliAltı.KR", "2000000" →
// "İkiMilyon.TL " (a result without kuruş ends with the space of ".TL ").
//
// The text is the amount as the system writes it: decimal comma, no thousands
// separators, at most 12 digits before the comma. The lira part is the text
// before the first comma, a space in it reading as 0. Only the first two digits
// after the comma count, a single digit standing for tens ("12,5" is twelve
// lira fifty kuruş); further decimals are ignored, never rounded, and anything
// after the fourth character past the comma is not read at all.
//
// Throws std::invalid_argument for more than 12 characters before the comma and
// for a character other than a digit (or a space before the comma) where digits
// are read, a minus sign included: such a text has no reading in words.
std::string YAZIYACEVIR(std::string_view amountText);

// Inserts a dot before every group of three characters counted from the right
// ("1234567" → "1.234.567") and right-aligns the result in a field of `width`
// spaces ("123" in 5 → "  123"). When the dotted text is longer than the field
// it is returned whole: the field widens rather than cut digits off.
std::string NOKTALIHIZALA(std::string_view digits, int width);

}  // namespace bordro
