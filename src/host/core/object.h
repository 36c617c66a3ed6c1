// The base of everything a weak reference can point at (scene objects, nodes, components), and
// the weak reference itself. A live object owns a slot in a process-wide handle table; the slot's
// generation moves on when the object dies, so every Ref to it reads empty from then on.
#pragma once

#include <cstdint>
#include <type_traits>

namespace host {

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Unique for the process' lifetime; stable identity for logs and traces.
    uint64_t id() const { return (uint64_t{handle_.generation} << 32) | handle_.index; }

    // The live object behind a handle, or nullptr once it has been destroyed.
    static Object* Resolve(Handle h);

  private:
    Handle handle_;
};

// A weak handle: cheap to copy and compare, reads as empty once its target is destroyed.
template <class T>
class Ref {
  public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a Ref that was never set; a Ref whose target died is not "unset" but reads empty.
    bool unset() const { return handle_.index == 0; }
    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

    friend bool operator==(const Ref& a, const Ref& b) {
        // Two references to destroyed targets compare equal, as both read empty.
        const bool aLive = a.get() != nullptr;
        const bool bLive = b.get() != nullptr;
        if (!aLive || !bLive) return aLive == bLive;
        return a.handle_ == b.handle_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  private:
    Handle handle_;
};

// Downcast through a Ref: empty when the target is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace host
