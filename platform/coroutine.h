// The coroutine types routines are built on, under one name whichever header the
// standard library provides: <coroutine>, or the older <experimental/coroutine> that
// some libraries (the web toolchain's among them) still ship instead.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace pl::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace pl::coro
#else
#include <experimental/coroutine>
namespace pl::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pl::coro
#endif
