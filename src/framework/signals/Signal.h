#pragma once
#include <type_traits>
#include <utility>

#include "framework/signals/NonAllocTruple.h"
#include "framework/signals/NonAllocTuple.h"
#include "framework/signals/PayloadSummary.h"
#include "framework/signals/SignalTrace.h"
#include "framework/signals/Unit.h"
#include "platform/reactive/Subject.h"

namespace SignalsFramework {

namespace detail {
template <class... Ts>
struct PayloadOf;
template <>
struct PayloadOf<> {
  using type = Unit;
};
template <class T>
struct PayloadOf<T> {
  using type = T;
};
template <class T, class T1>
struct PayloadOf<T, T1> {
  using type = NonAllocTuple<T, T1>;
};
template <class T, class T1, class T2>
struct PayloadOf<T, T1, T2> {
  using type = NonAllocTruple<T, T1, T2>;
};
}  // namespace detail

// A multicast event with zero to three payload values. Handlers run
// synchronously inside Fire, in subscription order; a throwing handler's
// exception reaches the firer and the signal stays usable. Firing allocates
// nothing. A named signal (the Hub's) is visible to SignalTrace.
template <class... Ts>
class Signal {
  static_assert(sizeof...(Ts) <= 3, "signals carry at most three values");

 public:
  using Payload = typename detail::PayloadOf<Ts...>::type;

  Signal() = default;
  explicit Signal(const char* name) : _name(name) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Fire(const Ts&... values) {
    // One value is its own payload: handed on by reference, never copied.
    if constexpr (sizeof...(Ts) == 1)
      Deliver(values...);
    else
      Deliver(Pack(values...));
  }

  // The handler takes the payload (the tuple record for two or three values),
  // the values themselves, or nothing.
  template <class F>
  Platform::Subscription Subscribe(F&& handler) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, const Payload&>) {
      return _signalStream.Subscribe(std::forward<F>(handler));
    } else if constexpr (sizeof...(Ts) == 0) {
      static_assert(std::is_invocable_v<Fn&>, "handler must take no values");
      return _signalStream.Subscribe([h = Fn(std::forward<F>(handler))](const Payload&) mutable { h(); });
    } else if constexpr (sizeof...(Ts) == 2) {
      static_assert(std::is_invocable_v<Fn&, const Ts&...>, "handler must take the payload or its values");
      return _signalStream.Subscribe([h = Fn(std::forward<F>(handler))](const Payload& p) mutable { h(p.X1, p.X2); });
    } else {
      static_assert(sizeof...(Ts) == 3 && std::is_invocable_v<Fn&, const Ts&...>,
                    "handler must take the payload or its values");
      return _signalStream.Subscribe(
          [h = Fn(std::forward<F>(handler))](const Payload& p) mutable { h(p.X1, p.X2, p.X3); });
    }
  }

  const char* name() const { return _name; }
  std::size_t SubscriberCount() const { return _signalStream.SubscriberCount(); }
  // Test fixtures only.
  void ClearSubscribers() { _signalStream.ClearSubscribers(); }

 private:
  static Payload Pack(const Ts&... values) {
    if constexpr (sizeof...(Ts) == 0)
      return Unit{};
    else
      return Payload{values...};
  }

  void Deliver(const Payload& payload) {
    if (_name && SignalTrace::Active()) {
      std::string summary;
      if constexpr (sizeof...(Ts) > 0) AppendSummary(summary, payload);
      SignalTrace::Emit(_name, summary);
    }
    _signalStream.OnNext(payload);
  }

  Platform::Subject<Payload> _signalStream;
  const char* _name = nullptr;
};

}  // namespace SignalsFramework
