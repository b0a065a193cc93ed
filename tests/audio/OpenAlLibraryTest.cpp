/*
 * Loads the OpenAL library at run time and checks that its function table is complete, then that
 * unsuitable libraries are refused with a reason. A load returns null on failure and puts the
 * explanation in the string passed to it. The first test needs a real OpenAL installed on the
 * system.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/OpenAlLibrary.h"

namespace {

TEST(OpenAlLibrary, FindsEveryEntryPointOfTheSystemsOpenAl) {
    std::string why;
    const auto library = Audio::OpenAlLibrary::Load(why);
    ASSERT_NE(library, nullptr) << why;
    const Audio::OpenAlFunctions& al = library->functions();
    // Function pointers of different types are cast to one type so that a single loop can check
    // them.
    const void* const entries[] = {
        reinterpret_cast<const void*>(al.alcOpenDevice),
        reinterpret_cast<const void*>(al.alcCloseDevice),
        reinterpret_cast<const void*>(al.alcCreateContext),
        reinterpret_cast<const void*>(al.alcDestroyContext),
        reinterpret_cast<const void*>(al.alcMakeContextCurrent),
        reinterpret_cast<const void*>(al.alGetError),
        reinterpret_cast<const void*>(al.alGenSources),
        reinterpret_cast<const void*>(al.alDeleteSources),
        reinterpret_cast<const void*>(al.alSourcei),
        reinterpret_cast<const void*>(al.alGetSourcei),
        reinterpret_cast<const void*>(al.alSourcePlay),
        reinterpret_cast<const void*>(al.alSourceStop),
        reinterpret_cast<const void*>(al.alSourceQueueBuffers),
        reinterpret_cast<const void*>(al.alSourceUnqueueBuffers),
        reinterpret_cast<const void*>(al.alGenBuffers),
        reinterpret_cast<const void*>(al.alDeleteBuffers),
        reinterpret_cast<const void*>(al.alBufferData),
    };
    // Compares the size of this list with that of the table: 17 entries of 8 bytes make 136 on a
    // 64-bit system. A function added to the table but not listed here stops the build.
    static_assert(
        sizeof(entries) / sizeof(entries[0]) * sizeof(void*) == sizeof(Audio::OpenAlFunctions),
        "every entry point is checked");
    for (const void* entry : entries)
        EXPECT_NE(entry, nullptr);
    // Loaded twice, it is the same library: the functions are the same.
    const auto again = Audio::OpenAlLibrary::Load(why);
    ASSERT_NE(again, nullptr) << why;
    EXPECT_EQ(again->functions().alcOpenDevice, al.alcOpenDevice);
}

TEST(OpenAlLibrary, RefusesALibraryItCannotPlayThrough) {
    struct Case {
        const char* file;
        std::string whyStartsWith;
    };
    const Case cases[] = {
        {"libstacksiege-no-such-openal.so.1", "OpenAL could not be loaded ("},
        // A library that loads but is not OpenAL: the first entry point missing is named.
        {"libm.so.6", "libm.so.6 has no alcOpenDevice"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps the reason of one refusal from satisfying the next.
        std::string why;
        EXPECT_EQ(Audio::OpenAlLibrary::Load(c.file, why), nullptr) << c.file;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message, such as the loader's own words after the bracket, is left
        // open.
        EXPECT_EQ(why.rfind(c.whyStartsWith, 0), 0U) << c.file << ": " << why;
    }
}

}  // namespace
