// A move-only callable kept in a fixed inline buffer: like std::function, but it never allocates.
// Used where callbacks are stored on a hot path (tweens); a callable that does not fit is a
// compile error, so the caller captures less (a pointer, a handle) instead of paying a heap block.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace util {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callable too large: capture a pointer or a handle");
        static_assert(alignof(D) <= alignof(void*), "callable over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<D>,
                      "callable must move without throwing");
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        invoke_ = [](void* self, Args... args) -> R {
            return (*static_cast<D*>(self))(std::forward<Args>(args)...);
        };
        if constexpr (std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D> &&
                      sizeof(D) < Capacity) {
            // A trivial callable moves as a copy of the whole buffer: its tail is set too, so
            // that copy never reads bytes nothing wrote.
            std::memset(buffer_ + sizeof(D), 0, Capacity - sizeof(D));
        }
        if constexpr (!std::is_trivially_copyable_v<D> || !std::is_trivially_destructible_v<D>) {
            manage_ = [](void* dst, void* src) {
                // With a destination: move src there, then destroy src. Without: destroy src.
                if (dst) ::new (dst) D(std::move(*static_cast<D*>(src)));
                static_cast<D*>(src)->~D();
            };
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

    void Reset() {
        if (manage_) manage_(nullptr, buffer_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    void TakeFrom(InlineFunction& other) {
        if (!other.invoke_) return;
        if (other.manage_) {
            other.manage_(buffer_, other.buffer_);
        } else {
            std::memcpy(buffer_, other.buffer_, Capacity);
        }
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    // Pointer alignment keeps the object small (Capacity + two pointers) for dense pools.
    alignas(void*) unsigned char buffer_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*) = nullptr;
};

}  // namespace util
