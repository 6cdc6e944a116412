// Windows-1254 (Turkish ANSI code page) text, the encoding of every file that
// goes to an outside party. Inside the program text is UTF-8.
//
// Bytes 0x00-0x7F are ASCII. 0x80-0x9F hold the typographic characters of the
// code page (€ at 0x80); 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D and 0x9E stand for
// no character. 0xA0-0xFF are Latin-1 except the six Turkish letters Ğ ğ İ ı Ş ş
// at 0xD0, 0xF0, 0xDD, 0xFD, 0xDE, 0xFE.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bordro {

// Base of the errors of text conversion.
class TextEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A character that Windows-1254 cannot write, such as "₺". Carries the
// character, its position in the text (1-based, in characters) and, when the
// text is a line of a file, the line number (1-based; 0 otherwise).
class UnmappableCharacter : public TextEncodingError {
public:
    UnmappableCharacter(char32_t character, std::size_t position, std::size_t line = 0);

    char32_t character() const noexcept { return character_; }
    std::size_t position() const noexcept { return position_; }
    std::size_t line() const noexcept { return line_; }

private:
    char32_t character_;
    std::size_t position_;
    std::size_t line_;
};

// Bytes that are not well-formed UTF-8 (stray or missing continuation bytes,
// overlong forms, surrogates, values beyond U+10FFFF). Carries the 0-based
// offset of the first offending byte.
class InvalidUtf8 : public TextEncodingError {
public:
    explicit InvalidUtf8(std::size_t byteOffset);

    std::size_t byteOffset() const noexcept { return byteOffset_; }

private:
    std::size_t byteOffset_;
};

// A Windows-1254 byte that stands for no character (0x81, 0x8D-0x90, 0x9D, 0x9E).
class UndefinedCp1254Byte : public TextEncodingError {
public:
    UndefinedCp1254Byte(unsigned char byte, std::size_t byteOffset);

    unsigned char byte() const noexcept { return byte_; }
    std::size_t byteOffset() const noexcept { return byteOffset_; }

private:
    unsigned char byte_;
    std::size_t byteOffset_;
};

// The code of one character, or nothing when the code page lacks it.
std::optional<unsigned char> cp1254ByteOf(char32_t character);

// The character of one byte, or nothing for the undefined bytes.
std::optional<char32_t> characterOfCp1254(unsigned char byte);

// UTF-8 → Windows-1254. Throws InvalidUtf8 or UnmappableCharacter.
std::string utf8ToCp1254(std::string_view utf8);

// Windows-1254 → UTF-8. Throws UndefinedCp1254Byte.
std::string cp1254ToUtf8(std::string_view bytes);

namespace detail {
// utf8ToCp1254 with the line number that an UnmappableCharacter reports.
std::string utf8ToCp1254(std::string_view utf8, std::size_t line);
}  // namespace detail

}  // namespace bordro
