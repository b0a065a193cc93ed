#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace Audio {

// The OpenAL entry points the game plays through, by their OpenAL names.
struct OpenAlFunctions {
    decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
    decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
    decltype(&::alcCreateContext) alcCreateContext = nullptr;
    decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
    decltype(&::alGetError) alGetError = nullptr;
    decltype(&::alGenSources) alGenSources = nullptr;
    decltype(&::alDeleteSources) alDeleteSources = nullptr;
    decltype(&::alSourcei) alSourcei = nullptr;
    decltype(&::alGetSourcei) alGetSourcei = nullptr;
    decltype(&::alSourcePlay) alSourcePlay = nullptr;
    decltype(&::alSourceStop) alSourceStop = nullptr;
    decltype(&::alSourceQueueBuffers) alSourceQueueBuffers = nullptr;
    decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers = nullptr;
    decltype(&::alGenBuffers) alGenBuffers = nullptr;
    decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
    decltype(&::alBufferData) alBufferData = nullptr;
};

// OpenAL, loaded when a sound device is first opened rather than with the program: a
// headless run opens no device, and loading the library (and the sound servers' client
// libraries it brings) cost every start about a millisecond. The browser build links it.
class OpenAlLibrary {
public:
    // The library with every entry point found; none, with `why` set, when it cannot be
    // loaded or lacks one of them.
    [[nodiscard]] static std::unique_ptr<OpenAlLibrary> Load(std::string& why);
    // `file` names the shared library to load instead of the system's OpenAL.
    [[nodiscard]] static std::unique_ptr<OpenAlLibrary> Load(const std::string& file,
                                                             std::string& why);
    ~OpenAlLibrary();
    OpenAlLibrary(const OpenAlLibrary&) = delete;
    OpenAlLibrary& operator=(const OpenAlLibrary&) = delete;

    [[nodiscard]] const OpenAlFunctions& functions() const { return _functions; }

private:
    OpenAlLibrary() = default;
    // Null in the browser build, which links OpenAL.
    std::unique_ptr<Engine::SharedLibrary> _library;
    OpenAlFunctions _functions;
};

}  // namespace Audio
