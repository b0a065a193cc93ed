/*
 * Checks both outcomes of loading SDL_ttf at run time: the system's library gives a full table of
 * callable functions, while a file that is absent or is another library gives null and a reason.
 * The first test fails, not skips, where SDL_ttf is not installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/TtfLibrary.h"

namespace {

TEST(SdlTtfLibrary, FindsEveryEntryPointOfTheSystemsSdlTtf) {
    const Engine::Sdl::TtfLoad load = Engine::Sdl::LoadTtf();
    ASSERT_NE(load.library, nullptr) << load.why;
    const Engine::Sdl::TtfFunctions& ttf = load.library->functions();
    const void* const entries[] = {
        reinterpret_cast<const void*>(ttf.TTF_Init),
        reinterpret_cast<const void*>(ttf.TTF_Quit),
        reinterpret_cast<const void*>(ttf.TTF_OpenFontRW),
        reinterpret_cast<const void*>(ttf.TTF_CloseFont),
        reinterpret_cast<const void*>(ttf.TTF_SetFontWrappedAlign),
        reinterpret_cast<const void*>(ttf.TTF_RenderUTF8_Blended_Wrapped),
    };
    // Compares sizes in pointers, so a function added to the table stops the build until it is
    // listed above.
    static_assert(
        sizeof(entries) / sizeof(entries[0]) * sizeof(void*) == sizeof(Engine::Sdl::TtfFunctions),
        "every entry point is checked");
    for (const void* entry : entries)
        EXPECT_NE(entry, nullptr);
    // It starts and ends as the linked library did, and may start again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(ttf.TTF_Init(), 0);
        ttf.TTF_Quit();
    }
}

TEST(SdlTtfLibrary, RefusesALibraryItCannotSetLettersWith) {
    struct Case {
        const char* file;
        std::string whyStartsWith;
    };
    const Case cases[] = {
        {"libstacksiege-no-such-ttf.so.0", "SDL_ttf could not be loaded ("},
        // A library that loads but is not SDL_ttf: the first entry point missing is named.
        {"libm.so.6", "libm.so.6 has no TTF_Init"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Engine::Sdl::TtfLibrary::Load(c.file, why), nullptr) << c.file;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the rest of the message may vary.
        EXPECT_EQ(why.rfind(c.whyStartsWith, 0), 0U) << c.file << ": " << why;
    }
}

}  // namespace
