#pragma once
// The coroutine library types under one name. Some standard libraries (the
// browser build's) still ship them only as <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Platform::Coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace Platform::Coro
#else
#include <experimental/coroutine>
namespace Platform::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace Platform::Coro
#endif
