/*
 * Implements a tree in which each parent owns its children through unique_ptr and each child
 * points back without owning. Whether an object is active in the hierarchy is cached, so a change
 * of parent or of the object's own flag must be followed by a refresh of its subtree. Moves go in
 * a fixed order: relink, refresh the flags, notify components, then tell the player which
 * components changed state, so hooks see a finished tree.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"

namespace Engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Defined here because destroying the owned components needs the complete Component type.
SceneObject::~SceneObject() = default;

const std::type_info& SceneObject::DynamicType(const Component& component) { return typeid(component); }

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    if (!parent) {
        Player* player = Player::Current();
        if (!player) {
            Log::Error("SceneObject::Create needs a running player");
            return nullptr;
        }
        parent = player->SceneRoot();
    }
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* raw = owned.get();
    parent->AdoptChild(std::move(owned), parent->ChildCount());
    // Set directly rather than through RefreshActive: a new object has no components or children
    // to report.
    raw->activeInHierarchy_ = raw->activeSelf_ && parent->activeInHierarchy_;
    parent->NotifyChildrenChanged();
    return raw;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Returns a snapshot, so the caller can reorder or move children while walking it. The pointers do
// not keep the objects alive.
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = SiblingIndex();
    // With four siblings, 9 becomes 3 and -2 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    auto owned = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // The index counts positions after the removal. Moving A to 2 in A, B, C, D first leaves B, C,
    // D, then gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(owned));
    parent_->NotifyChildrenChanged();
}

void SceneObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->ChildCount() - 1);
}

// An object counts as a child of itself, which also lets SetParent refuse an object as its own
// parent.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Takes one name per step: "Body/Title" looks for Body among the children, then Title among
// Body's. The first child with a matching name wins and there is no backtracking, so with two
// children named Row only the first is searched. An empty path returns this object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    // The scene root, or a topmost object without a parent, is left out, so Title inside Menu
    // under the scene root gives "Menu/Title".
    for (const SceneObject* o = this; o && !o->isSceneRoot_ && o->parent_; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<Component*> activated, deactivated;
    // The whole subtree's flags are settled before the player is told. Under an inactive parent
    // both lists stay empty and nothing is reported.
    RefreshActive(activated, deactivated);
    if (Player* player = Player::Current()) {
        if (!deactivated.empty()) player->Deactivated(deactivated);
        if (!activated.empty()) player->Activated(activated);
    }
}

void SceneObject::SetParent(SceneObject* parent) {
    Player* player = Player::Current();
    if (!parent && player) parent = player->SceneRoot();
    // Setting the same parent again keeps the sibling position; a real move puts the object last.
    if (!parent || parent == parent_) return;
    // Must come before detaching, or the subtree would end up owning itself, cut off from the
    // tree.
    if (parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
        return;
    }
    if (tearingDown_) {
        Log::Error("SetParent: '" + name_ + "' is being destroyed and cannot move");
        return;
    }
    SceneObject* oldParent = parent_;
    auto owned = DetachFromParent();
    parent->AdoptChild(std::move(owned), parent->ChildCount());
    std::vector<Component*> activated, deactivated;
    RefreshActive(activated, deactivated);
    if (oldParent) oldParent->NotifyChildrenChanged();
    parent->NotifyChildrenChanged();
    NotifyParentChanged();
    if (player) {
        if (!deactivated.empty()) player->Deactivated(deactivated);
        if (!activated.empty()) player->Activated(activated);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the player is told, so the component already knows its object by then.
    raw->object_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    if (Player* player = Player::Current()) player->ComponentAdded(raw);
}

// Hands ownership to the caller, and dropping the result destroys the object. The cached active
// flag is left as it was until RefreshActive runs.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Only links the child in; refreshing active flags and notifying are left to the caller.
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent_ = this;
    index = std::clamp(index, 0, ChildCount());
    children_.insert(children_.begin() + index, std::move(child));
}

// Each object reads its parent's cached flag, so parents must be updated before children. Only
// objects whose state flips add their components, parents first. If A is switched on and its child
// B was switched off itself, A's components are listed and B's are not.
void SceneObject::RefreshActive(std::vector<Component*>& activated, std::vector<Component*>& deactivated) {
    bool now = isSceneRoot_ || (activeSelf_ && parent_ && parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        auto& list = now ? activated : deactivated;
        for (const auto& c : components_) list.push_back(c.get());
    }
    for (const auto& child : children_) child->RefreshActive(activated, deactivated);
}

void SceneObject::NotifyChildrenChanged() {
    // Walks by index and rereads the size, so a hook that adds a component cannot invalidate the
    // loop.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnChildrenChanged();
}

void SceneObject::NotifyParentChanged() {
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
    // Goes down the whole subtree, so components far below the moved object hear of the change
    // too.
    for (const auto& child : children_) child->NotifyParentChanged();
}

}  // namespace Engine
