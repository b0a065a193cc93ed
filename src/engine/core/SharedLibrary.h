#pragma once

#include <memory>
#include <string>
#include <utility>

namespace Engine {

// A shared library loaded while the game runs, for one that only some runs need: whatever the
// program links is loaded, relocated and started before main on every start.
class SharedLibrary {
public:
    // Loads `file` (a name the dynamic linker looks for, or a path); none, with `why` set, when
    // it cannot. Its functions are bound when first called, as a linked library's are: binding
    // all of them up front doubled the time SDL_ttf and its libraries took to load. Once loaded
    // it stays mapped until the process ends, as a linked library would: its own clean-up runs
    // at exit, as before.
    [[nodiscard]] static std::unique_ptr<SharedLibrary> Open(const std::string& file,
                                                             std::string& why);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Finds an entry point by name; false, with `why` set, when the library has none.
    template <class Function>
    bool Find(const char* name, Function& into, std::string& why) const {
        // POSIX makes an object pointer from dlsym a function pointer.
        into = reinterpret_cast<Function>(Symbol(name));
        if (into == nullptr)
            why = _file + " has no " + name;
        return into != nullptr;
    }

private:
    SharedLibrary(std::string file, void* handle) : _file(std::move(file)), _handle(handle) {}
    [[nodiscard]] void* Symbol(const char* name) const;

    std::string _file;
    void* _handle;
};

}  // namespace Engine
