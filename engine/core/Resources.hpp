#pragma once
// Stored resources by path. Screen resources ("Modules/OffersModule", "Windows/...") are
// builder functions that make an object tree under a parent; shared assets (settings assets,
// textures such as "Textures/no-image") are objects made once. Builders are registered by
// each subsystem's registration function at start-up, never by static initialisers.
//
// Load<T>(path) returns T on the resource's prototype: a copy built once under the player's
// inactive asset root, so it never wakes. Instantiate builds a fresh copy under a parent; its
// creation hooks run after the whole tree is built, in the order components were added.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"

namespace Engine {

// Base of shared assets (settings assets, textures, fonts).
class Asset {
public:
    virtual ~Asset() = default;
};

using ScreenBuilder = std::function<SceneObject*(SceneObject* parent)>;
using AssetFactory = std::function<std::shared_ptr<Asset>()>;

class Resources {
public:
    static void RegisterScreen(const std::string& path, ScreenBuilder builder);
    static void RegisterAsset(const std::string& path, AssetFactory factory);
    static void RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset);
    static bool Exists(const std::string& path);
    // Forgets every registration (tests).
    static void Clear();

    // The prototype's root object of a screen resource, or null.
    static SceneObject* LoadObject(const std::string& path);
    // T on the prototype's root of a screen resource; null when absent or of another type.
    template <class T>
    static T* Load(const std::string& path) {
        SceneObject* root = LoadObject(path);
        return root ? root->GetComponent<T>() : nullptr;
    }
    // Every screen resource under `folder` ("Windows/") whose root carries a T, in path order.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (const std::string& path : PathsUnder(folder))
            if (T* t = Load<T>(path)) out.push_back(t);
        return out;
    }
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAssetBase(path));
    }
    static std::shared_ptr<Asset> LoadAssetBase(const std::string& path);
    static std::vector<std::string> PathsUnder(const std::string& folder);

    // Builds the resource at `path` under `parent` (the scene root when null).
    static SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
    // Builds a fresh copy of the resource whose prototype carries `prototype`, and returns the
    // matching component of the copy.
    template <class T>
    static T* Instantiate(T* prototype, SceneObject* parent = nullptr) {
        if (!prototype) return nullptr;
        auto [root, index] = InstantiateFromPrototype(prototype, parent);
        if (!root || index < 0) return nullptr;
        return dynamic_cast<T*>(root->Components()[static_cast<std::size_t>(index)].get());
    }

    // Drops built prototypes and assets nobody else holds; they are made again on demand.
    static void UnloadUnusedAssets();

private:
    static std::pair<SceneObject*, int> InstantiateFromPrototype(const Component* prototype, SceneObject* parent);
};

// Opens a build scope for as long as it lives (see Player::BeginBuild).
class BuildScope {
public:
    BuildScope() {
        if (Player::Current()) Player::Current()->BeginBuild();
    }
    ~BuildScope() {
        if (Player::Current()) Player::Current()->EndBuild();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace Engine
