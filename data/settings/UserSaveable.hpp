#pragma once
// The base of a component that keeps user data in the settings file. The component lists its
// keys once, in a static SavedKeys() table of rows (key, member, default[, after load]); the
// base runs both passes over that table in its order. A load reads every key (an absent key
// gives its default) and runs the row's after-load operation right after its key was read; a
// save writes back only the keys the last load read, so a key whose stored value could not be
// read, and every key after it, stays in the file as it was. An error in either pass is logged
// with the component's name and the pass reports false.
//
//     class FavoritesManager : public User::UserSaveable<FavoritesManager> {
//     public:
//         static inline Engine::Ref<FavoritesManager> Instance;
//         std::vector<std::string> favorites;
//         static auto SavedKeys() { return std::tuple{User::Saved("favorites", &FavoritesManager::favorites)}; }
//     };
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "framework/singletons/TypeName.hpp"

namespace Orvalis::User {

template <class Owner, class T>
struct SavedKey {
    const char* key;
    T Owner::*member;
    T defaultValue;
    void (Owner::*afterLoad)() = nullptr;
};

// One row of a SavedKeys() table; the default is the value type's own unless given.
template <class Owner, class T>
SavedKey<Owner, T> Saved(const char* key, T Owner::*member, std::type_identity_t<T> defaultValue = T{},
                         void (Owner::*afterLoad)() = nullptr) {
    return {key, member, std::move(defaultValue), afterLoad};
}

template <class Derived>
class UserSaveable : public Engine::Component, public IUserSaveable {
public:
    // Whether the last load pass read `key`.
    bool WasLoaded(const std::string& key) const { return keys_.WasLoaded(key); }

    // IUserSaveable
    void Initialize() override { Derived::Instance = Self(); }
    bool OnSaveUserSettings() override {
        return Guarded([this] {
            // [&], not [this]: with no keys nothing is used, and clang flags an unused capture.
            std::apply([&](const auto&... row) { (keys_.Save(row.key, Self()->*row.member), ...); },
                       Derived::SavedKeys());
        });
    }
    bool OnLoadUserSettings() override {
        return Guarded([this] {
            keys_.BeginLoad();
            std::apply([&](const auto&... row) { (LoadRow(row), ...); }, LoadTable());
            OnLoaded();
        });
    }

protected:
    // Runs once a load pass has read every key.
    virtual void OnLoaded() {}

private:
    Derived* Self() { return static_cast<Derived*>(this); }

    // A component whose keys must be read in another order than written gives a LoadedKeys()
    // table of the same rows.
    static auto LoadTable() {
        if constexpr (requires { Derived::LoadedKeys(); }) return Derived::LoadedKeys();
        else return Derived::SavedKeys();
    }

    template <class T>
    void LoadRow(const SavedKey<Derived, T>& row) {
        Self()->*row.member = keys_.Load(row.key, row.defaultValue);
        if (row.afterLoad) (Self()->*row.afterLoad)();
    }

    template <class F>
    bool Guarded(F pass) {
        try {
            pass();
            return true;
        } catch (const std::exception& e) {
            Engine::Log::Error(Singletons::ShortTypeName(typeid(Derived)) + ": " + e.what(), Object());
            return false;
        }
    }

    SaveableKeys keys_;
};

}  // namespace Orvalis::User
