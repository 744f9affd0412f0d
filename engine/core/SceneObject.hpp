#pragma once
// A screen object: a named node of the scene tree that owns its children and its
// components. Active-in-hierarchy follows the engine's rule: the object's own flag and
// every ancestor's, and only inside the running scene.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"

namespace Engine {

class Component;
class Player;
class SceneObject;
void Destroy(SceneObject* object);

class SceneObject : public Lifetime {
public:
    // Creates an object under `parent`, or as a root of the current scene when parent is null.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    std::vector<SceneObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const SceneObject* ancestor) const;  // true for the object itself too
    // Finds a descendant by a slash-separated path of names ("Header/Title").
    SceneObject* Find(std::string_view path) const;
    // Path of names from the scene root ("Canvas/Menu/Button").
    std::string Path() const;

    // Active state.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(LookUp<T>().first);
    }
    template <class T>
    T* GetComponentExact() const {
        for (const auto& c : components_)
            if (DynamicType(*c) == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        const TypeLookup& lookup = LookUp<T>();
        if (!lookup.first) return {};
        if (!lookup.several) return {static_cast<T*>(lookup.first)};
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Nearest at this object or above.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // First in depth-first order, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Player;
    friend class Component;
    friend void Destroy(SceneObject*);
    explicit SceneObject(std::string name);

    // What a component query by type found, kept until the components change: the drawing and
    // layout passes ask every object for the same few types each frame, and a dynamic_cast that
    // fails compares type names.
    struct TypeLookup {
        const std::type_info* type;
        void* first;   // the first component of the type (as T*), or null
        bool several;  // more than one component of the type
    };
    template <class T>
    const TypeLookup& LookUp() const {
        const std::type_info* key = &typeid(T);
        for (const TypeLookup& lookup : lookups_)
            if (lookup.type == key) return lookup;
        TypeLookup lookup{key, nullptr, false};
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (lookup.first) {
                    lookup.several = true;
                    break;
                }
                lookup.first = static_cast<void*>(t);
            }
        }
        return lookups_.emplace_back(lookup);
    }
    void ComponentsChanged() { lookups_.clear(); }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    // Component is incomplete here, so the dynamic type is read where it is complete.
    static const std::type_info& DynamicType(const Component& component);
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> DetachFromParent();
    void AdoptChild(std::unique_ptr<SceneObject> child, int index);
    // Recomputes active-in-hierarchy below here; collects components that became active or inactive.
    void RefreshActive(std::vector<Component*>& activated, std::vector<Component*>& deactivated);
    void NotifyChildrenChanged();
    void NotifyParentChanged();

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isSceneRoot_ = false;  // the invisible root of the running scene
    bool destroyPending_ = false;
    bool tearingDown_ = false;  // inside a teardown under way
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    mutable std::vector<TypeLookup> lookups_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine
