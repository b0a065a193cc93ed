#pragma once

#include <SDL.h>

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace Engine::Sdl {

// Runs `work` on a thread of its own and hands back its result. SDL keeps an error buffer for
// each thread that sets or asks for its error; this thread's is freed as the work ends. The
// future is empty when no thread can be had: the caller then does the work itself.
template <class Work>
[[nodiscard]] std::future<std::invoke_result_t<Work&>> RunOnSdlThread(Work work) {
    try {
        return std::async(std::launch::async, [work = std::move(work)]() mutable {
            auto result = work();
            SDL_TLSCleanup();
            return result;
        });
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace Engine::Sdl
