#pragma once
// <coroutine>, also where the C++ library still ships it only as
// <experimental/coroutine> (the wasm toolchain's libc++): the compiler looks the
// coroutine types up in std first, so naming the experimental ones there is enough.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
