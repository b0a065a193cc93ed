#include "audio/OpenAlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace Audio {

namespace {

#ifndef __EMSCRIPTEN__
// The system's OpenAL by its stable name, as the dynamic linker would have found it.
constexpr const char* kSystemLibrary = "libopenal.so.1";

// Finds one entry point; false, with `why` set, when the library lacks it.
template <class Function>
bool Find(void* handle, const char* name, Function& into, const std::string& file,
          std::string& why) {
    into = reinterpret_cast<Function>(dlsym(handle, name));
    if (into == nullptr)
        why = file + " has no " + name;
    return into != nullptr;
}
#endif

}  // namespace

std::unique_ptr<OpenAlLibrary> OpenAlLibrary::Load(std::string& why) {
#ifdef __EMSCRIPTEN__
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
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
    (void)why;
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
    // Kept mapped once loaded, as a linked library would be: OpenAL Soft's own clean-up runs
    // at exit, after every device is closed.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* error = dlerror();
        why = "OpenAL could not be loaded (" + std::string(error ? error : file) + ")";
        return nullptr;
    }
    std::unique_ptr<OpenAlLibrary> library(new OpenAlLibrary());
    library->_handle = handle;
    OpenAlFunctions& f = library->_functions;
    const bool found =
        Find(handle, "alcOpenDevice", f.alcOpenDevice, file, why) &&
        Find(handle, "alcCloseDevice", f.alcCloseDevice, file, why) &&
        Find(handle, "alcCreateContext", f.alcCreateContext, file, why) &&
        Find(handle, "alcDestroyContext", f.alcDestroyContext, file, why) &&
        Find(handle, "alcMakeContextCurrent", f.alcMakeContextCurrent, file, why) &&
        Find(handle, "alGetError", f.alGetError, file, why) &&
        Find(handle, "alGenSources", f.alGenSources, file, why) &&
        Find(handle, "alDeleteSources", f.alDeleteSources, file, why) &&
        Find(handle, "alSourcei", f.alSourcei, file, why) &&
        Find(handle, "alGetSourcei", f.alGetSourcei, file, why) &&
        Find(handle, "alSourcePlay", f.alSourcePlay, file, why) &&
        Find(handle, "alSourceStop", f.alSourceStop, file, why) &&
        Find(handle, "alSourceQueueBuffers", f.alSourceQueueBuffers, file, why) &&
        Find(handle, "alSourceUnqueueBuffers", f.alSourceUnqueueBuffers, file, why) &&
        Find(handle, "alGenBuffers", f.alGenBuffers, file, why) &&
        Find(handle, "alDeleteBuffers", f.alDeleteBuffers, file, why) &&
        Find(handle, "alBufferData", f.alBufferData, file, why);
    if (!found)
        return nullptr;
    return library;
#endif
}

OpenAlLibrary::~OpenAlLibrary() {
#ifndef __EMSCRIPTEN__
    if (_handle != nullptr)
        dlclose(_handle);
#endif
}

}  // namespace Audio
