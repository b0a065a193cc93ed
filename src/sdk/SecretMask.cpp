/*
 * Masks a secret in one pass that counts characters and notes the byte where the fifth begins.
 */
#include "sdk/SecretMask.h"

#include <cstddef>

namespace Sdk {

namespace {

constexpr std::size_t kShownCharacters = 4;
constexpr std::string_view kEllipsis = "\u2026";

// A UTF-8 continuation byte belongs to the character before it.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string MaskSecret(std::string_view secret) {
    std::size_t characters = 0;
    std::size_t prefixEnd = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) {
        if (IsContinuationByte(secret[i]))
            continue;
        ++characters;
        // The prefix ends where the fifth character starts: "abcdef" gives byte 4 and "abcd…".
        // Cutting at a character's first byte keeps multi-byte characters whole.
        if (characters == kShownCharacters + 1)
            prefixEnd = i;
    }
    if (characters <= kShownCharacters)
        return std::string(kEllipsis);
    std::string masked(secret.substr(0, prefixEnd));
    masked += kEllipsis;
    return masked;
}

}  // namespace Sdk
