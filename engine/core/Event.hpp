#pragma once
// Multicast events raised synchronously, handlers in subscription order.
// A member-function handler has an identity (object, member), so "unsubscribe, then
// subscribe" leaves exactly one registration. Raising walks a snapshot of the list: a handler
// added meanwhile waits for the next raise, one removed meanwhile does not run. A handler
// whose owning object or component has been destroyed is skipped and its slot dropped.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.hpp"

namespace Engine {

using Connection = std::uint64_t;

template <class... Args>
class Event {
public:
    // Member-function handler; its identity is (obj, member).
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void Subscribe(T* obj, M member) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++nextId_;
        slot->object = obj;
        slot->key = KeyOf(member);
        slot->hasKey = true;
        TrackLife(*slot, obj);
        slot->fn = [obj, member](Args... args) { (obj->*member)(args...); };
        Add(std::move(slot));
    }

    // A handler owned by `owner`: skipped once the owner is destroyed.
    template <class T, class F>
        requires(!std::is_member_function_pointer_v<F>)
    Connection Subscribe(T* owner, F&& fn) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++nextId_;
        slot->object = owner;
        TrackLife(*slot, owner);
        slot->fn = std::function<void(Args...)>(std::forward<F>(fn));
        Add(slot);
        return slot->id;
    }

    // A handler with no owner; remove it by its connection.
    Connection Subscribe(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++nextId_;
        slot->fn = std::move(fn);
        Add(slot);
        return slot->id;
    }

    // Removes the most recent registration of (obj, member), if any.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void Unsubscribe(T* obj, M member) {
        auto key = KeyOf(member);
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if ((*it)->hasKey && (*it)->object == obj && (*it)->key == key) {
                (*it)->removed = true;
                slots_.erase(std::next(it).base());
                return;
            }
        }
    }

    void Unsubscribe(Connection id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }

    // Removes every handler owned by `owner`.
    void UnsubscribeAll(const void* owner) {
        std::erase_if(slots_, [owner](const auto& s) {
            if (s->object != owner) return false;
            s->removed = true;
            return true;
        });
    }

    void Raise(Args... args) const {
        PruneDead();
        auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (slot->removed || Dead(*slot)) continue;
            slot->fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    void Clear() {
        for (auto& slot : slots_) slot->removed = true;
        slots_.clear();
    }
    // Live handlers (those of destroyed owners no longer count).
    std::size_t Count() const {
        PruneDead();
        return slots_.size();
    }
    bool Empty() const { return Count() == 0; }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Slot {
        Connection id = 0;
        const void* object = nullptr;
        Key key{};
        bool hasKey = false;
        bool tracksLife = false;
        bool removed = false;  // unsubscribed, possibly while a raise still holds it
        std::weak_ptr<void> life;
        std::function<void(Args...)> fn;
    };

    static bool Dead(const Slot& slot) { return slot.tracksLife && slot.life.expired(); }

    // Dead slots are also dropped as the list grows, at doubling sizes so that many
    // subscriptions stay linear in total.
    void Add(std::shared_ptr<Slot> slot) {
        if (slots_.size() >= pruneAt_) {
            PruneDead();
            pruneAt_ = std::max<std::size_t>(8, 2 * slots_.size());
        }
        slots_.push_back(std::move(slot));
    }

    // A raise walks its own snapshot, so the list may shrink under it.
    void PruneDead() const {
        std::erase_if(slots_, [](const auto& s) { return Dead(*s); });
    }

    template <class M>
    static Key KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    template <class T>
    static void TrackLife(Slot& slot, T* obj) {
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            if (obj) {
                slot.tracksLife = true;
                slot.life = static_cast<const Lifetime*>(obj)->LifeToken();
            }
        }
    }

    mutable std::vector<std::shared_ptr<Slot>> slots_;
    std::size_t pruneAt_ = 8;
    Connection nextId_ = 0;
};

// An event whose listeners are mostly assigned by a screen builder. Listeners the builder
// adds as persistent survive RemoveAllListeners; those added at run time do not.
template <class... Args>
class UIEvent {
public:
    void AddPersistentListener(std::function<void(Args...)> fn) { persistent_.push_back(std::move(fn)); }
    Connection AddListener(std::function<void(Args...)> fn) { return runtime_.Subscribe(std::move(fn)); }
    template <class T, class F>
    Connection AddListener(T* owner, F&& fn) {
        return runtime_.Subscribe(owner, std::forward<F>(fn));
    }
    void RemoveListener(Connection id) { runtime_.Unsubscribe(id); }
    void RemoveAllListeners() { runtime_.Clear(); }
    void Invoke(Args... args) const {
        auto persistent = persistent_;
        for (const auto& fn : persistent) fn(args...);
        runtime_.Raise(args...);
    }
    std::size_t ListenerCount() const { return persistent_.size() + runtime_.Count(); }

private:
    std::vector<std::function<void(Args...)>> persistent_;
    Event<Args...> runtime_;
};

}  // namespace Engine
