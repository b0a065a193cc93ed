/*
 * Checks that Sdk::MaskSecret shows the first four characters of a longer secret followed by an
 * ellipsis, and nothing but the ellipsis for a shorter one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sdk/SecretMask.h"

namespace {

struct MaskCase {
    const char* name;
    const char* secret;
    const char* masked;
};

void PrintTo(const MaskCase& row, std::ostream* out) {
    *out << row.name;
}

class SecretMask : public testing::TestWithParam<MaskCase> {};

TEST_P(SecretMask, ShowsAtMostTheFirstFourCharacters) {
    EXPECT_EQ(Sdk::MaskSecret(GetParam().secret), GetParam().masked);
}

// Four characters already count as too short, since showing them would reveal the whole secret.
// The five Cyrillic letters take ten bytes in UTF-8 and still keep four letters, so the limit
// counts characters and not bytes.
INSTANTIATE_TEST_SUITE_P(
    Keys, SecretMask,
    testing::Values(MaskCase{"ApplicationKey", "1b2c3d4e5", "1b2c\u2026"},
                    MaskCase{"FiveCharacters", "abcde", "abcd\u2026"},
                    MaskCase{"FourCharactersHideEverything", "abcd", "\u2026"},
                    MaskCase{"ShortKey", "ab", "\u2026"}, MaskCase{"EmptyKey", "", "\u2026"},
                    MaskCase{"MultiByteCharactersCountOnce", "\u043a\u043b\u044e\u0447\u0438",
                             "\u043a\u043b\u044e\u0447\u2026"},
                    MaskCase{"FourMultiByteCharacters", "\u043a\u043b\u044e\u0447", "\u2026"}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

}  // namespace
