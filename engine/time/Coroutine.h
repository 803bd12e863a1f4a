#pragma once

// The one place the engine reaches the language's coroutine support. Where the standard header
// is missing (libc++ 13, the web build's library), the experimental one gives the same names,
// brought into std so the rest of the code spells them one way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
