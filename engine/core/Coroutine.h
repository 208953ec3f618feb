#pragma once
// The C++20 coroutine library under its standard names. The web's C++ library (libc++ 13) still
// ships it as <experimental/coroutine> in std::experimental, which clang 14 accepts for the
// same language feature; the names used here are brought into std so that the routine code is
// the same on every platform.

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
