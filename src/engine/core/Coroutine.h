#pragma once

// The standard library's coroutine types. A library that predates the final header (the web
// toolchain's) has the same types in <experimental/coroutine>, namespace std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace Engine::Coro
#endif
