#pragma once
// Weak handles. Everything that can be destroyed (screen objects, components) carries a
// Lifetime; a Ref to it reads null from the moment the target is destroyed, which is how
// late callbacks find out that the one who asked has gone.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<void> LifeToken() const { return token_; }
    bool IsAlive() const { return token_ != nullptr; }

protected:
    void EndLife() { token_.reset(); }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Lifetime*>(target)->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.Get()) {
        if (ptr_) token_ = static_cast<const Lifetime*>(ptr_)->LifeToken();
    }

    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        token_.reset();
        return *this;
    }

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

// A Ref made from a target pointer; shorter to write in callbacks.
template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace Engine
