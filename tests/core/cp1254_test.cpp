/*
 * Tests conversion between UTF-8 text and the single-byte Windows-1254 Turkish code page, both per
 * character (characterOfCp1254, cp1254ByteOf) and per string (utf8ToCp1254, cp1254ToUtf8). A
 * hand-written table of characters is checked in both directions. Every byte value is
 * round-tripped except seven undefined ones. The tests also check which byte, character or offset
 * each error reports: UndefinedCp1254Byte when reading, UnmappableCharacter and InvalidUtf8 when
 * writing, both of the latter within the TextEncodingError family.
 */
#include "core/cp1254.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace bordro {
namespace {

// One character as UTF-8 source text, paired with the single code-page byte it must become.
struct LetterCase {
    std::string_view utf8;
    unsigned char byte;
};

// Bytes taken from the published code page, not from the implementation.
constexpr LetterCase kKnownCodes[] = {
    {"Ç", 0xC7}, {"ç", 0xE7}, {"Ğ", 0xD0}, {"ğ", 0xF0}, {"İ", 0xDD}, {"ı", 0xFD},
    {"Ö", 0xD6}, {"ö", 0xF6}, {"Ş", 0xDE}, {"ş", 0xFE}, {"Ü", 0xDC}, {"ü", 0xFC},
    {"€", 0x80}, {"‚", 0x82}, {"ƒ", 0x83}, {"„", 0x84}, {"…", 0x85}, {"†", 0x86},
    {"‡", 0x87}, {"ˆ", 0x88}, {"‰", 0x89}, {"Š", 0x8A}, {"‹", 0x8B}, {"Œ", 0x8C},
    {"‘", 0x91}, {"’", 0x92}, {"“", 0x93}, {"”", 0x94}, {"•", 0x95}, {"–", 0x96},
    {"—", 0x97}, {"˜", 0x98}, {"™", 0x99}, {"š", 0x9A}, {"›", 0x9B}, {"œ", 0x9C},
    {"Ÿ", 0x9F}, {"\u00A0", 0xA0}, {"§", 0xA7}, {"°", 0xB0}, {"Â", 0xC2}, {"â", 0xE2},
    {"Î", 0xCE}, {"î", 0xEE}, {"Û", 0xDB}, {"û", 0xFB}, {"ÿ", 0xFF}, {"A", 0x41},
};

TEST(Cp1254, KnownCodesBothWays)
{
    for (const LetterCase& c : kKnownCodes) {
        // Each entry must become exactly one byte, and that byte must read back as the same UTF-8
        // text, so one table checks both directions.
        EXPECT_EQ(utf8ToCp1254(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
        EXPECT_EQ(cp1254ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int{c.byte};
    }
}

TEST(Cp1254, EveryDefinedByteRoundTrips)
{
    // Seven byte values have no character. characterOfCp1254 must return empty for exactly these
    // and a character for the other 249.
    const unsigned char undefined[] = {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E};
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const bool isUndefined = std::find(std::begin(undefined), std::end(undefined), byte) != std::end(undefined);
        const std::optional<char32_t> character = characterOfCp1254(byte);
        EXPECT_EQ(character.has_value(), !isUndefined) << value;
        if (character) {
            // cp1254ByteOf must invert characterOfCp1254 on every defined byte, so no two bytes
            // can share a character.
            EXPECT_EQ(cp1254ByteOf(*character), byte) << value;
        }
    }
}

TEST(Cp1254, UndefinedBytesAreRefusedWhenReading)
{
    try {
        cp1254ToUtf8("AB\x8D");
        FAIL() << "0x8D read as a character";
    } catch (const UndefinedCp1254Byte& error) {
        // The offset counts input bytes, here 2 because 'A' and 'B' come first. The message must
        // name the byte in hex.
        EXPECT_EQ(error.byte(), 0x8D);
        EXPECT_EQ(error.byteOffset(), 2u);
        EXPECT_NE(std::string(error.what()).find("0x8D"), std::string::npos);
    }
}

TEST(Cp1254, TurkishTextRoundTrips)
{
    const std::string text = "ÇALIŞMA YILI: İĞNE ığne şŞ üÜ öÖ çÇ 1.234,56 € \"Ödeme\"\t;";
    const std::string bytes = utf8ToCp1254(text);
    // Several of these characters take two or three UTF-8 bytes, so a size equal to the character
    // count shows that each became a single byte.
    EXPECT_EQ(bytes.size(), 56u);  // one byte per character
    EXPECT_EQ(cp1254ToUtf8(bytes), text);
}

TEST(Cp1254, TheLiraSignIsRefusedWithItsPosition)
{
    try {
        utf8ToCp1254("Tutar: 5₺");
        FAIL() << "₺ written";
    } catch (const UnmappableCharacter& error) {
        EXPECT_EQ(error.character(), U'\u20BA');
        // The position counts characters, not bytes, starting at 1: 'Tutar: 5' is eight
        // characters, so the sign is the ninth. line() is 0 for this single-line input.
        EXPECT_EQ(error.position(), 9u);
        EXPECT_EQ(error.line(), 0u);
        const std::string message = error.what();
        EXPECT_NE(message.find("'₺'"), std::string::npos) << message;
        EXPECT_NE(message.find("U+20BA"), std::string::npos) << message;
        EXPECT_NE(message.find("9. karakter"), std::string::npos) << message;
    }
}

TEST(Cp1254, CharactersOutsideTheCodePageAreRefused)
{
    // Latin-1 letters whose places the Turkish letters took, and characters of other scripts.
    const std::u32string_view refused = U"\u00D0\u00DD\u00DE\u00F0\u00FD\u00FE\u20BA\u0394\u4E2D\U0001F600\u0081";
    // U+0081 is refused even though 0x81 is a byte value, so a code point below 0x100 does not map
    // to a byte of its own number.
    for (const char32_t character : refused) {
        EXPECT_FALSE(cp1254ByteOf(character).has_value()) << static_cast<unsigned>(character);
    }
    EXPECT_THROW(utf8ToCp1254("Δ"), UnmappableCharacter);
    // This four-byte character outside the Basic Multilingual Plane is only required to throw
    // something of the TextEncodingError family.
    EXPECT_THROW(utf8ToCp1254("😀"), TextEncodingError);
}

TEST(Cp1254, MalformedUtf8IsRefused)
{
    const struct {
        std::string_view bytes;
        std::size_t offset;
    } cases[] = {
        {"\x80", 0},                  // continuation byte without a lead
        {"ab\xC3", 2},                // sequence cut short
        {"a\xC3(", 1},                // lead byte followed by a non-continuation
        {"\xC0\xAF", 0},              // overlong '/'
        {"\xE0\x80\xAF", 0},          // overlong '/' in three bytes
        {"\xED\xA0\x80", 0},          // surrogate
        {"\xF4\x90\x80\x80", 0},      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0},  // five-byte form
        {"x\xE2\x82", 1},
        {"\xFF", 0},
    };
    // The expected offset is that of the lead byte of the bad sequence, not of the byte where the
    // fault shows. For example 'a\xC3(' reports 1, though '(' at offset 2 is the wrong byte.
    for (const auto& c : cases) {
        try {
            utf8ToCp1254(c.bytes);
            // ADD_FAILURE rather than FAIL lets the loop go on to the remaining rows after an
            // input is wrongly accepted.
            ADD_FAILURE() << "accepted " << testing::PrintToString(std::string(c.bytes));
        } catch (const InvalidUtf8& error) {
            EXPECT_EQ(error.byteOffset(), c.offset) << testing::PrintToString(std::string(c.bytes));
        }
    }
}

}  // namespace
}  // namespace bordro
