/*
 * Wraps the dynamic linker's calls: a handle exists only after a successful load, is used for
 * symbol lookups and is released by the destructor.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& file, std::string& why) {
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        // dlerror clears its message when read, so one call's result is kept.
        const char* error = dlerror();
        why = error != nullptr ? error : file + " cannot be loaded";
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(file, handle));
}

SharedLibrary::~SharedLibrary() {
    dlclose(_handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(_handle, name);
}

}  // namespace Engine
