/*
 * Loads SDL_ttf at run time, finds its functions by name and starts it. LoadTtf leaves a library
 * or a reason in a TtfLoad, and StartTtf then turns a successful TTF_Init into a session that owes
 * one TTF_Quit.
 */
#include "engine/sdl/TtfLibrary.h"

namespace Engine::Sdl {

namespace {

// The system's SDL_ttf by its stable name, as the dynamic linker would have found it.
constexpr const char* kSystemLibrary = "libSDL2_ttf-2.0.so.0";

}  // namespace

std::unique_ptr<TtfLibrary> TtfLibrary::Load(std::string& why) {
    return Load(kSystemLibrary, why);
}

std::unique_ptr<TtfLibrary> TtfLibrary::Load(const std::string& file, std::string& why) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TtfLibrary> library(new TtfLibrary());
    library->_library = SharedLibrary::Open(file, why);
    if (library->_library == nullptr) {
        why = "SDL_ttf could not be loaded (" + why + ")";
        return nullptr;
    }
    const SharedLibrary& so = *library->_library;
    TtfFunctions& f = library->_functions;
    // Stops at the first name not found; the half-filled table is then destroyed with the library.
    const bool found =
        so.Find("TTF_Init", f.TTF_Init, why) && so.Find("TTF_Quit", f.TTF_Quit, why) &&
        so.Find("TTF_OpenFontRW", f.TTF_OpenFontRW, why) &&
        so.Find("TTF_CloseFont", f.TTF_CloseFont, why) &&
        so.Find("TTF_SetFontWrappedAlign", f.TTF_SetFontWrappedAlign, why) &&
        so.Find("TTF_RenderUTF8_Blended_Wrapped", f.TTF_RenderUTF8_Blended_Wrapped, why);
    if (!found)
        return nullptr;
    return library;
}

TtfLibrary::~TtfLibrary() = default;

TtfLoad LoadTtf() {
    TtfLoad load;
    load.library = TtfLibrary::Load(load.why);
    return load;
}

void StartTtf(TtfLoad& load) {
    if (load.library == nullptr || load.startTried)
        return;
    // Set before the attempt, so a failed start is not repeated by a later call.
    load.startTried = true;
    const TtfFunctions& ttf = load.library->functions();
    // Only a successful start gets a session, so TTF_Quit is not called for a failed one.
    if (ttf.TTF_Init() == 0)
        load.session = TtfSession(ttf.TTF_Quit);
    else
        load.why = TTF_GetError();
}

TtfLoad LoadAndStartTtf() {
    TtfLoad load = LoadTtf();
    StartTtf(load);
    return load;
}

}  // namespace Engine::Sdl
