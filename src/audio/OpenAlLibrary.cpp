/*
 * Fills a table of OpenAL functions that callers reach through pointers. An Emscripten build takes
 * the addresses of functions linked into the program, while other builds open a shared library at
 * run time and look up each name. The two Load overloads delegate in opposite directions: natively
 * the short one supplies the system library's name to the long one, and under Emscripten the long
 * one ignores its file name and calls the short one.
 */
#include "audio/OpenAlLibrary.h"

namespace Audio {

#ifndef __EMSCRIPTEN__
namespace {

// The system's OpenAL by its stable name, as the dynamic linker would have found it.
constexpr const char* kSystemLibrary = "libopenal.so.1";

}  // namespace
#endif

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Load(std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    // Designated initialisers must follow the order in which OpenAlFunctions declares its members.
    // A function added to the table has to be bound both here and in the native lookup chain.
    library->_functions = {
        .alcOpenDevice = &::alcOpenDevice,
        .alcCloseDevice = &::alcCloseDevice,
        .alcCreateContext = &::alcCreateContext,
        .alcDestroyContext = &::alcDestroyContext,
        .alcMakeContextCurrent = &::alcMakeContextCurrent,
        .alGetError = &::alGetError,
        .alGenSources = &::alGenSources,
        .alDeleteSources = &::alDeleteSources,
        .alSourcei = &::alSourcei,
        .alGetSourcei = &::alGetSourcei,
        .alSourcePlay = &::alSourcePlay,
        .alSourceStop = &::alSourceStop,
        .alSourceQueueBuffers = &::alSourceQueueBuffers,
        .alSourceUnqueueBuffers = &::alSourceUnqueueBuffers,
        .alGenBuffers = &::alGenBuffers,
        .alDeleteBuffers = &::alDeleteBuffers,
        .alBufferData = &::alBufferData,
    };
    return library;
#else
    return Load(kSystemLibrary, why);
#endif
}

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Load(const std::string& file, std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)file;
    return Load(why);
#else
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    // The handle is stored in the same object as the pointers, because they point into the opened
    // library and are only usable while it stays loaded.
    library->_library = Engine::SharedLibrary::Open(file, why);
    if (library->_library == nullptr) {
        why = "OpenAL could not be loaded (" + why + ")";
        return nullptr;
    }
    const Engine::SharedLibrary& so = *library->_library;
    OpenAlFunctions& f = library->_functions;
    // The chain stops at the first name that is not found, so no later lookup runs that could
    // replace what that one left in `why`.
    const bool found =
        so.Find("alcOpenDevice", f.alcOpenDevice, why) &&
        so.Find("alcCloseDevice", f.alcCloseDevice, why) &&
        so.Find("alcCreateContext", f.alcCreateContext, why) &&
        so.Find("alcDestroyContext", f.alcDestroyContext, why) &&
        so.Find("alcMakeContextCurrent", f.alcMakeContextCurrent, why) &&
        so.Find("alGetError", f.alGetError, why) && so.Find("alGenSources", f.alGenSources, why) &&
        so.Find("alDeleteSources", f.alDeleteSources, why) &&
        so.Find("alSourcei", f.alSourcei, why) && so.Find("alGetSourcei", f.alGetSourcei, why) &&
        so.Find("alSourcePlay", f.alSourcePlay, why) &&
        so.Find("alSourceStop", f.alSourceStop, why) &&
        so.Find("alSourceQueueBuffers", f.alSourceQueueBuffers, why) &&
        so.Find("alSourceUnqueueBuffers", f.alSourceUnqueueBuffers, why) &&
        so.Find("alGenBuffers", f.alGenBuffers, why) &&
        so.Find("alDeleteBuffers", f.alDeleteBuffers, why) &&
        so.Find("alBufferData", f.alBufferData, why);
    // One missing function rejects the whole library; the half-filled table is destroyed with it,
    // so no caller receives a partly bound one.
    if (!found)
        return nullptr;
    return library;
#endif
}

OpenAlLibrary::~OpenAlLibrary() = default;

}  // namespace Audio
