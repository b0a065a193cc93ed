/*
 * Escapes arbitrary bytes for use in a message. EscapeForMessage goes through the input a
 * character at a time, copying plain ASCII and valid UTF-8 sequences and escaping control bytes,
 * quotes, backslashes and stray bytes; QuoteForMessage puts double quotes around its result.
 */
#include "engine/content/MessageText.h"

#include <cstddef>

namespace Engine {

namespace {

constexpr std::size_t kMaxQuotedCharacters = 80;

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not valid UTF-8.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // 0x80 to 0xBF are continuation bytes and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them counts as a lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // Tested before the following bytes are looked at, so a sequence cut short by the end of the
    // text is not read past it.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char byte) {
    const char* digits = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

}  // namespace

std::string QuoteForMessage(std::string_view text) {
    // Built by appending: g++ 12 warns falsely about "literal" + std::string&&.
    std::string quoted(1, '"');
    quoted.append(EscapeForMessage(text, kMaxQuotedCharacters));
    quoted.push_back('"');
    return quoted;
}

std::string EscapeForMessage(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested only while input remains, so a text of exactly maxCharacters gets no ellipsis. An
        // escape or a multi-byte sequence counts as one character, so the result can hold more
        // bytes than the limit.
        if (characters == maxCharacters) {
            out += "\u2026";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                default:
                    if (byte < 0x20 || byte == 0x7F)
                        AppendHex(out, byte);
                    else
                        out += static_cast<char>(byte);
            }
            ++at;
        } else if (const std::size_t length = Utf8Length(text, at); length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            // Only this byte is escaped; the next is tried as a new lead, so a valid character
            // after a stray byte survives.
            AppendHex(out, byte);
            ++at;
        }
        ++characters;
    }
    return out;
}

}  // namespace Engine
