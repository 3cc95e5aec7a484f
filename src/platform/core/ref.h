#pragma once
// Weak references to engine objects. Scenes own their objects and objects own their components;
// everybody else holds a Ref, which reads as none once its target is destroyed. Main thread only,
// so the liveness token is a plain counter, not an atomic.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

class LifeToken {
  public:
    bool Alive() const { return _alive; }

  private:
    friend class Tracked;
    template <class>
    friend class Ref;
    void Retain() { ++_refs; }
    void Release() {
        if (--_refs == 0 && !_alive) delete this;
    }
    bool _alive = true;
    int _refs = 0;
};

// Base of everything a Ref can point at: game objects and components.
class Tracked {
  public:
    Tracked() : _token(new LifeToken) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() {
        _token->_alive = false;
        if (_token->_refs == 0) delete _token;
    }
    LifeToken* Token() const { return _token; }

  private:
    LifeToken* _token;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    Ref(const Ref& o) : _ptr(o._ptr), _token(o._token) {
        if (_token) _token->Retain();
    }
    Ref(Ref&& o) noexcept
        : _ptr(std::exchange(o._ptr, nullptr)), _token(std::exchange(o._token, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(static_cast<T*>(o.Get()));
    }
    ~Ref() {
        if (_token) _token->Release();
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            if (o._token) o._token->Retain();
            if (_token) _token->Release();
            _ptr = o._ptr;
            _token = o._token;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (_token) _token->Release();
            _ptr = std::exchange(o._ptr, nullptr);
            _token = std::exchange(o._token, nullptr);
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* Get() const { return (_token && _token->Alive()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity of the referenced object, also after it died (for "same object" checks).
    const void* Identity() const { return _ptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    template <class>
    friend class Ref;
    void Reset(T* target);

    T* _ptr = nullptr;
    LifeToken* _token = nullptr;
};

// Every referable type gives its token through TokenOf (Transform borrows its object's token).
inline LifeToken* TokenOf(const Tracked* t) {
    return t ? t->Token() : nullptr;
}

template <class T>
void Ref<T>::Reset(T* target) {
    LifeToken* token = target ? TokenOf(target) : nullptr;
    if (token) token->Retain();
    if (_token) _token->Release();
    _ptr = target;
    _token = token;
}

template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
