/*
 * Converts text between UTF-8 and Windows-1254 in both directions, one character at a time.
 * utf8ToCp1254 decodes each scalar with decodeUtf8 and looks up its byte with cp1254ByteOf.
 * cp1254ToUtf8 looks up each byte with characterOfCp1254 and re-encodes it with appendUtf8. Both
 * lookups read the same two tables: kHighControls for 0x80-0x9F and kTurkishLetters for the six
 * places taken from Latin-1. Failures throw the TextEncodingError subclasses built here, whose
 * messages give 1-based positions.
 */
#include "core/cp1254.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace bordro {

namespace {

// The value lies above U+10FFFF, which decodeUtf8 rejects, so no decoded character equals it.
constexpr char32_t kNone = 0xFFFFFFFF;

// Characters of 0x80-0x9F; kNone marks the bytes that stand for no character.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kNone,  kNone,  kNone,   // 0x88
    kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  kNone,  0x0178,  // 0x98
};

// The bytes of 0xA0-0xFF where the code page departs from Latin-1.
struct TurkishLetter {
    unsigned char byte;
    char32_t character;
};
constexpr std::array<TurkishLetter, 6> kTurkishLetters = {{
    {0xD0, 0x011E},  // Ğ
    {0xDD, 0x0130},  // İ
    {0xDE, 0x015E},  // Ş
    {0xF0, 0x011F},  // ğ
    {0xFD, 0x0131},  // ı
    {0xFE, 0x015F},  // ş
}};

// Standard UTF-8 bit layout: U+011E gives 0xC0|(0x11E>>6) = 0xC4, then 0x80|0x1E = 0x9E.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character at `offset` and advances past it. Throws InvalidUtf8
// for anything that is not the shortest well-formed encoding of a scalar value.
char32_t decodeUtf8(std::string_view text, std::size_t& offset)
{
    const std::size_t start = offset;
    // Callers only call while offset < text.size(), so this read is in range.
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }

    std::size_t length = 0;
    char32_t value = 0;
    // The lowest value that needs this many bytes; anything smaller is an overlong form.
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        throw InvalidUtf8(start);  // continuation byte, 0xC0/0xC1 overlong lead, or beyond U+10FFFF
    }

    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end of text reports the offset of its lead byte, not of the
        // missing byte.
        if (start + i >= text.size())
            throw InvalidUtf8(start);
        const auto next = static_cast<unsigned char>(text[start + i]);
        if ((next & 0xC0) != 0x80)
            throw InvalidUtf8(start);
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below smallest 0x800, and is rejected; D800-DFFF are surrogates, not
    // scalar values.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        throw InvalidUtf8(start);
    // The offset only moves on success, so after a throw it still points at the lead byte.
    offset = start + length;
    return value;
}

std::string hexCode(char32_t character)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(character));
    return buffer;
}

std::string hexByte(unsigned char byte)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(byte));
    return buffer;
}

std::string unmappableMessage(char32_t character, std::size_t position, std::size_t line)
{
    std::string shown;
    // Control characters and DEL are left out of the quoted part; only their U+ code is printed.
    if (character >= 0x20 && character != 0x7F)
        appendUtf8(shown, character);
    std::string message = "Windows-1254 kod sayfasında karşılığı olmayan karakter: ";
    if (!shown.empty())
        message.append("'").append(shown).append("' ");
    message.append("(").append(hexCode(character)).append("), ");
    if (line != 0)
        message += std::to_string(line) + ". satır, ";
    message += std::to_string(position) + ". karakter";
    return message;
}

}  // namespace

UnmappableCharacter::UnmappableCharacter(char32_t character, std::size_t position, std::size_t line)
    : TextEncodingError(unmappableMessage(character, position, line)),
      character_(character),
      position_(position),
      line_(line)
{
}

// The offset is stored 0-based but shown 1-based in the message.
InvalidUtf8::InvalidUtf8(std::size_t byteOffset)
    : TextEncodingError("Geçersiz UTF-8 metin: " + std::to_string(byteOffset + 1) + ". bayt"),
      byteOffset_(byteOffset)
{
}

UndefinedCp1254Byte::UndefinedCp1254Byte(unsigned char byte, std::size_t byteOffset)
    : TextEncodingError("Windows-1254 kod sayfasında tanımsız bayt " + hexByte(byte) + ": " +
                        std::to_string(byteOffset + 1) + ". bayt"),
      byte_(byte),
      byteOffset_(byteOffset)
{
}

std::optional<unsigned char> cp1254ByteOf(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    for (const TurkishLetter& letter : kTurkishLetters)
        if (letter.character == character)
            return letter.byte;
    // A Latin-1 character whose code is one of the six bytes the Turkish letters took has no byte
    // of its own, so the result is nothing.
    if (character >= 0xA0 && character <= 0xFF) {
        // Latin-1 except the six places the Turkish letters took over.
        for (const TurkishLetter& letter : kTurkishLetters)
            if (letter.byte == character)
                return std::nullopt;
        return static_cast<unsigned char>(character);
    }
    // A character's index i in the table gives its byte 0x80 + i.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::optional<char32_t> characterOfCp1254(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xA0) {
        // byte - 0x80 indexes the 32 entries for 0x80-0x9F.
        const char32_t character = kHighControls[byte - 0x80u];
        if (character == kNone)
            return std::nullopt;
        return character;
    }
    for (const TurkishLetter& letter : kTurkishLetters)
        if (letter.byte == byte)
            return letter.character;
    // The remaining bytes 0xA0-0xFF stand for the Latin-1 character with the same value.
    return byte;
}

std::string utf8ToCp1254(std::string_view utf8)
{
    return detail::utf8ToCp1254(utf8, 0);
}

// position counts characters, not bytes: in "aĞ₺" the unmappable ₺ is reported at position 3,
// although it starts at byte 3 only by chance of Ğ taking two bytes.
std::string detail::utf8ToCp1254(std::string_view utf8, std::size_t line)
{
    std::string bytes;
    // Each character yields one byte from at least one input byte, so the output never exceeds the
    // input size.
    bytes.reserve(utf8.size());
    std::size_t offset = 0;
    std::size_t position = 0;
    while (offset < utf8.size()) {
        const char32_t character = decodeUtf8(utf8, offset);
        ++position;
        const std::optional<unsigned char> byte = cp1254ByteOf(character);
        if (!byte)
            throw UnmappableCharacter(character, position, line);
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::string cp1254ToUtf8(std::string_view bytes)
{
    std::string utf8;
    // An estimate only; non-ASCII characters take two or three bytes, so the string may grow past
    // it.
    utf8.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        const auto byte = static_cast<unsigned char>(bytes[offset]);
        const std::optional<char32_t> character = characterOfCp1254(byte);
        if (!character)
            throw UndefinedCp1254Byte(byte, offset);
        appendUtf8(utf8, *character);
    }
    return utf8;
}

}  // namespace bordro
