#pragma once
// Timed routines: C++20 coroutines hosted by a component. A routine runs up to its first wait inside
// the call that starts it; the engine resumes it once per frame when its wait is over.
//
//   engine::Routine Blink() {
//       static const engine::WaitForSeconds half{0.5f};
//       while (true) { Toggle(); co_await half; }
//   }
//   StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits carry only their duration, so one object can be shared by every routine that waits that long.
struct WaitForSeconds {
    float Duration = 0;
};
struct WaitForSecondsRealtime {
    float Duration = 0;
};
struct WaitForFrame {};
struct WaitUntil {
    std::function<bool()> Condition;
};

struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : std::uint8_t { None, ScaledTime, RealTime, Frame, Condition, Routine };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;  // scaled or unscaled time
        std::uint64_t wakeFrame = 0;
        const std::function<bool()>* condition = nullptr;
        std::uint64_t awaited = 0;  // routine id for nested waits
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        auto await_transform(const WaitForSeconds& w);
        auto await_transform(const WaitForSecondsRealtime& w);
        auto await_transform(WaitForFrame);
        auto await_transform(const WaitUntil& w);
        auto await_transform(RoutineHandle h);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    Handle Release() { return std::exchange(_handle, {}); }

  private:
    Handle _handle;
};

namespace detail {
// Clock reads used by the awaiters; defined by the engine.
double ScaledTimeNow();
double UnscaledTimeNow();
std::uint64_t FrameNow();

struct SuspendAlways {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(const WaitForSeconds& w) {
    wait = WaitKind::ScaledTime;
    wakeAt = detail::ScaledTimeNow() + w.Duration;
    return detail::SuspendAlways{};
}
inline auto Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) {
    wait = WaitKind::RealTime;
    wakeAt = detail::UnscaledTimeNow() + w.Duration;
    return detail::SuspendAlways{};
}
inline auto Routine::promise_type::await_transform(WaitForFrame) {
    wait = WaitKind::Frame;
    wakeFrame = detail::FrameNow() + 1;
    return detail::SuspendAlways{};
}
inline auto Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = WaitKind::Condition;
    condition = &w.Condition;
    return detail::SuspendAlways{};
}
inline auto Routine::promise_type::await_transform(RoutineHandle h) {
    wait = WaitKind::Routine;
    awaited = h.Id;
    return detail::SuspendAlways{};
}

}  // namespace engine
