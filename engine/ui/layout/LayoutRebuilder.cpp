/*
 * Collects rectangles whose layout is out of date and lays them out together late in the frame. A
 * mark climbs to the topmost group in the chain and queues that root once; the frame hook then
 * runs each queued root through widths and then heights. The queue, the running passes and the
 * counter live in one static state that is replaced when the player's scene root changes. Marks
 * made inside a running pass are dropped, since that pass is already setting those rectangles.
 */
#include "engine/ui/layout/LayoutRebuilder.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Player.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/ILayoutController.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"

namespace Engine {

namespace {

// Pending roots of one player. A new player (a new scene root) starts afresh and gets its hook.
struct RebuildState {
    Ref<SceneObject> sceneRoot;
    std::vector<Ref<RectTransform>> pending;
    std::vector<const RectTransform*> rebuilding;  // roots whose pass is running
    long long rebuildCount = 0;
    std::uint64_t generation = 0;  // a rectangle is queued when its mark carries this value
};

RebuildState& State() {
    static RebuildState state;
    Player* player = Player::Current();
    SceneObject* root = player ? player->SceneRoot() : nullptr;
    // Without a scene root the old state stays as it is. The hook is added together with the
    // reset, not on each call, so repeated calls do not stack up hooks.
    if (root && state.sceneRoot.Get() != root) {
        static std::uint64_t generations = 0;
        state = RebuildState();
        state.sceneRoot = root;
        // A new number makes marks from the previous state stale without visiting them: a
        // rectangle still carrying 1 counts as not queued once the generation is 2. Counting
        // starts at 1 because 0 is the cleared mark.
        state.generation = ++generations;
        player->AddFrameHook(FramePhase::Late, [] { LayoutRebuilder::RebuildPending(); });
    }
    return state;
}

bool HasActiveComponent(const SceneObject* object, auto predicate) {
    for (const auto& component : object->Components())
        if (predicate(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

bool IsGroup(const SceneObject* object) {
    return HasActiveComponent(object, [](Component* c) { return dynamic_cast<ILayoutGroup*>(c) != nullptr; });
}

bool IsController(const SceneObject* object) {
    return HasActiveComponent(object, [](Component* c) { return dynamic_cast<ILayoutController*>(c) != nullptr; });
}

// Counts the ancestors, so an object without a parent has depth 0.
int Depth(const SceneObject* object) {
    int depth = 0;
    for (const SceneObject* o = object->Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

template <class F>
void ForEachActive(SceneObject* object, F fn) {
    for (const auto& component : object->Components())
        if (component->IsActiveAndEnabled()) fn(component.get());
}

// Sizes are asked for bottom-up: children before their parents.
void CalculateInput(SceneObject* object, bool horizontal) {
    if (!object->ActiveInHierarchy()) return;
    // A group's totals are built from its children's sizes, so those must be up to date first.
    for (SceneObject* child : object->Children()) CalculateInput(child, horizontal);
    ForEachActive(object, [horizontal](Component* c) {
        if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
            if (horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    });
}

// Rectangles are set top-down: self controllers, then groups, then the children's controllers.
void SetLayout(SceneObject* object, bool horizontal) {
    if (!object->ActiveInHierarchy()) return;
    auto apply = [horizontal](ILayoutController* controller) {
        if (horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    };
    ForEachActive(object, [&](Component* c) {
        if (auto* self = dynamic_cast<ILayoutSelfController*>(c)) apply(self);
    });
    ForEachActive(object, [&](Component* c) {
        auto* controller = dynamic_cast<ILayoutController*>(c);
        // Self controllers already ran in the loop above; leaving them out here keeps them from
        // being applied twice.
        if (controller && !dynamic_cast<ILayoutSelfController*>(c)) apply(controller);
    });
    // The children come last because their own controllers divide the size this object has just
    // given them.
    for (SceneObject* child : object->Children()) SetLayout(child, horizontal);
}

void Rebuild(RebuildState& state, RectTransform* root) {
    SceneObject* object = root->Object();
    if (!object || !object->ActiveInHierarchy()) return;
    // Lets IsInsideRebuild recognise marks caused by this pass; without it, setters called during
    // layout would queue the same root again. The vector works as a stack, so a forced rebuild can
    // run inside another.
    state.rebuilding.push_back(root);
    ++state.rebuildCount;
    CalculateInput(object, true);
    SetLayout(object, true);
    // Vertical input waits until the widths are set over the whole subtree, because heights such
    // as those of wrapped text or a flexible grid depend on them.
    CalculateInput(object, false);
    SetLayout(object, false);
    state.rebuilding.pop_back();
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->Object() || !Player::Current()) return;
    SceneObject* object = rect->Object();
    // The topmost of the chain of active groups above the rectangle.
    RectTransform* layoutRoot = rect;
    for (SceneObject* parent = object->Parent(); parent; parent = parent->Parent()) {
        auto* parentRect = parent->GetComponent<RectTransform>();
        // The chain ends at the first parent that is not an active group. If group A holds group B
        // and B holds the rectangle, A becomes the root; with a plain object between A and B, it
        // is B.
        if (!parentRect || !parent->ActiveInHierarchy() || !IsGroup(parent)) break;
        layoutRoot = parentRect;
    }
    // With no group above, a pass is worthwhile only if the object itself is active and has a
    // controller to run.
    if (layoutRoot == rect && (!object->ActiveInHierarchy() || !IsController(object))) return;
    if (IsInsideRebuild(layoutRoot)) return;
    RebuildState& state = State();
    // Many changes in one frame thus cost one queue entry, without searching the list.
    if (layoutRoot->layoutPending_ == state.generation) return;
    layoutRoot->layoutPending_ = state.generation;
    state.pending.emplace_back(layoutRoot);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    // Starts at the given rectangle without climbing to its layout root. An entry already queued
    // for it stays and still runs later.
    Rebuild(State(), rect);
}

void LayoutRebuilder::RebuildPending() {
    RebuildState& state = State();
    // Rebuilding can mark roots elsewhere (a fitted size changes a parent); a few rounds settle it.
    for (int round = 0; round < 8 && !state.pending.empty(); ++round) {
        std::vector<Ref<RectTransform>> roots;
        // Takes the queue away first, because rebuilding can append to state.pending while this
        // list is being walked.
        roots.swap(state.pending);
        for (auto& ref : roots)
            if (RectTransform* rect = ref.Get()) rect->layoutPending_ = 0;
        // Dead references must go before the sort, whose comparison dereferences both sides.
        std::erase_if(roots, [](const Ref<RectTransform>& ref) { return !ref.Get(); });
        // Outer roots first, so that a nested root already laid out by them is not done twice.
        std::stable_sort(roots.begin(), roots.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
            return Depth(a->Object()) < Depth(b->Object());
        });
        std::vector<const SceneObject*> done;
        for (auto& ref : roots) {
            RectTransform* rect = ref.Get();
            // An earlier rebuild in this round may have destroyed the rectangle since the list was
            // filtered.
            if (!rect) continue;
            // A root at depth 5 below one at depth 2 is skipped here, as the outer pass has
            // already gone through its subtree. This works only because of the sort by depth.
            bool covered = std::any_of(done.begin(), done.end(),
                                       [rect](const SceneObject* d) { return rect->Object()->IsChildOf(d); });
            if (covered) continue;
            Rebuild(state, rect);
            done.push_back(rect->Object());
        }
    }
}

bool LayoutRebuilder::HasPending() {
    RebuildState& state = State();
    // Entries whose rectangle has been destroyed do not count as pending.
    return std::any_of(state.pending.begin(), state.pending.end(), [](const auto& ref) { return ref.Get() != nullptr; });
}

bool LayoutRebuilder::IsInsideRebuild(const RectTransform* rect) {
    if (!rect || !rect->Object() || !Player::Current()) return false;
    RebuildState& state = State();
    // Checks every running pass, not just the innermost, since passes can be nested.
    for (const RectTransform* root : state.rebuilding)
        if (root->Object() && rect->Object()->IsChildOf(root->Object())) return true;
    return false;
}

// Counts passes that really ran; inactive roots are left out, and the number starts again at zero
// with a new scene root.
long long LayoutRebuilder::RebuildCount() { return State().rebuildCount; }

}  // namespace Engine
