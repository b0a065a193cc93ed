#pragma once

// The coroutine library under one name: the standard header where the library has it, and
// the experimental one of the browser build's libc++, which clang 14 accepts for C++20
// coroutines alike.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Game::Coroutines {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace Game::Coroutines
#else
#include <experimental/coroutine>
namespace Game::Coroutines {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace Game::Coroutines
#endif
