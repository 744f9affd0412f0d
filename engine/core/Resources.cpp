/*
 * Keeps two process-wide maps keyed by path, one of screen builders and one of shared assets, and
 * makes or caches what they describe. Loading a screen builds its prototype under the current
 * player's asset root and then hands out that same object, while instantiating runs the builder
 * again for a new tree. Unloading drops cached objects but keeps builders and factories, so a
 * later load makes them again.
 */
#include "engine/core/Resources.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

namespace Engine {

namespace {
struct ScreenEntry {
    ScreenBuilder builder;
    Ref<SceneObject> prototype;
    // Compared with the current player on load, so a prototype built for another player is not
    // reused.
    Player* prototypeOwner = nullptr;
};
struct AssetEntry {
    AssetFactory factory;
    std::shared_ptr<Asset> instance;
    bool fixed = false;  // registered as an instance: never unloaded
};

// Made on the first call, so registration does not depend on static initialisation order. Map
// entries stay in place while others are added, so a pointer from FindScreen survives the
// registration of other paths.
std::map<std::string, ScreenEntry>& Screens() {
    static std::map<std::string, ScreenEntry> screens;
    return screens;
}
std::map<std::string, AssetEntry>& Assets() {
    static std::map<std::string, AssetEntry> assets;
    return assets;
}

ScreenEntry* FindScreen(const std::string& path) {
    auto it = Screens().find(path);
    return it == Screens().end() ? nullptr : &it->second;
}

SceneObject* Build(ScreenEntry& entry, const std::string& path, SceneObject* parent) {
    // Opened before the builder runs and closed on every way out, even when the builder throws.
    BuildScope scope;
    SceneObject* root = entry.builder(parent);
    if (!root) Log::Error("Resource '" + path + "' built nothing");
    return root;
}
}  // namespace

void Resources::RegisterScreen(const std::string& path, ScreenBuilder builder) {
    Screens()[path] = ScreenEntry{std::move(builder), nullptr, nullptr};
}

void Resources::RegisterAsset(const std::string& path, AssetFactory factory) {
    Assets()[path] = AssetEntry{std::move(factory), nullptr, false};
}

void Resources::RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset) {
    Assets()[path] = AssetEntry{nullptr, std::move(asset), true};
}

bool Resources::Exists(const std::string& path) { return Screens().count(path) || Assets().count(path); }

void Resources::Clear() {
    Screens().clear();
    Assets().clear();
}

SceneObject* Resources::LoadObject(const std::string& path) {
    ScreenEntry* entry = FindScreen(path);
    Player* player = Player::Current();
    if (!entry || !player) return nullptr;
    if (!entry->prototype || entry->prototypeOwner != player) {
        entry->prototype = Build(*entry, path, player->AssetRoot());
        entry->prototypeOwner = player;
    }
    return entry->prototype.Get();
}

std::shared_ptr<Asset> Resources::LoadAssetBase(const std::string& path) {
    auto it = Assets().find(path);
    if (it == Assets().end()) return nullptr;
    AssetEntry& entry = it->second;
    // A factory that returns null is called again on the next load.
    if (!entry.instance && entry.factory) entry.instance = entry.factory();
    return entry.instance;
}

std::vector<std::string> Resources::PathsUnder(const std::string& folder) {
    std::string prefix = folder;
    // "Windows" becomes "Windows/", so "WindowsOld/A" does not match. An empty folder stays empty
    // and matches every screen.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    for (const auto& [path, entry] : Screens())
        if (path.rfind(prefix, 0) == 0) out.push_back(path);
    return out;
}

SceneObject* Resources::Instantiate(const std::string& path, SceneObject* parent) {
    ScreenEntry* entry = FindScreen(path);
    if (!entry) {
        Log::Error("Resource '" + path + "' does not exist");
        return nullptr;
    }
    if (!parent && Player::Current()) parent = Player::Current()->SceneRoot();
    return Build(*entry, path, parent);
}

// Matches components by position: a prototype's third component gives index 2, and component 2 of
// the copy is its counterpart. This relies on the builder adding components in the same order each
// time.
std::pair<SceneObject*, int> Resources::InstantiateFromPrototype(const Component* prototype, SceneObject* parent) {
    const SceneObject* protoRoot = prototype->Object();
    for (auto& [path, entry] : Screens()) {
        if (entry.prototype.Get() != protoRoot) continue;
        int index = -1;
        const auto& components = protoRoot->Components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == prototype) index = static_cast<int>(i);
        SceneObject* root = Instantiate(path, parent);
        if (root && index >= static_cast<int>(root->Components().size())) index = -1;
        return {root, index};
    }
    Log::Error("Instantiate: '" + prototype->Name() + "' is not the root of a stored resource");
    return {nullptr, -1};
}

void Resources::UnloadUnusedAssets() {
    for (auto& [path, entry] : Screens()) {
        if (SceneObject* proto = entry.prototype.Get()) DestroyImmediate(proto);
        entry.prototype = nullptr;
    }
    // A use count of 1 means the map holds the last reference. Fixed entries have no factory to
    // make them again, so they stay.
    for (auto& [path, entry] : Assets())
        if (!entry.fixed && entry.instance && entry.instance.use_count() == 1) entry.instance.reset();
}

}  // namespace Engine
