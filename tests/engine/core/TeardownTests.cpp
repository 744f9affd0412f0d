// Destroys asked for from the hooks of a teardown under way. Each must leave every object
// destroyed exactly once, in children-first order, with nothing freed that a teardown is
// still walking (the sanitizer build turns any such read into a failure).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

using Names = std::vector<std::string>;

// Lets a test attach any action to the disable and destroy hooks of one object, and records the
// order in which objects are destroyed.
class Hooked : public Component {
public:
    // Keeps a reference to the caller's list, so the list must outlive the component.
    Hooked(std::string label, Names& destroyed) : label_(std::move(label)), destroyed_(destroyed) {}
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        // Recorded before the hook runs, so an object destroyed by the hook comes after this one
        // in the list.
        destroyed_.push_back(label_);
        if (onDestroy) onDestroy();
    }

private:
    std::string label_;
    Names& destroyed_;
};

// P { A { A1 }, B }, each object with one Hooked named after it.
struct Tree {
    std::map<std::string, SceneObject*> objects;
    // Raw pointers, valid only while their object lives; Hook checks the weak handle before it
    // returns one.
    std::map<std::string, Hooked*> hooks;
    std::map<std::string, Ref<SceneObject>> refs;

    // Parents are added before their children, because Add looks the parent up with at, which
    // throws for an unknown name.
    Tree(Names& destroyed) {
        Add("P", nullptr, destroyed);
        Add("A", "P", destroyed);
        Add("A1", "A", destroyed);
        Add("B", "P", destroyed);
    }
    void Add(const std::string& name, const char* parent, Names& destroyed) {
        SceneObject* o = SceneObject::Create(name, parent ? objects.at(parent) : nullptr);
        objects[name] = o;
        hooks[name] = o->AddComponent<Hooked>(name, destroyed);
        refs[name] = o;
    }
    // By weak handle: a hook may run after its target is gone.
    SceneObject* Get(const std::string& name) const { return refs.at(name).Get(); }
    Hooked* Hook(const std::string& name) const { return Get(name) ? hooks.at(name) : nullptr; }
    // A name whose object is gone resolves to null, so a repeated kill does not pass on a stale
    // pointer.
    void Kill(const std::string& name) const { DestroyImmediate(Get(name)); }
    // Clears the hooks of the survivors, which capture the tree, so that tearing down the player
    // afterwards does not set them off again.
    void Unhook() const {
        for (const auto& [name, ref] : refs)
            if (Hooked* h = Hook(name)) h->onDisable = h->onDestroy = nullptr;
    }
    // Follows the order of the map, which is sorted by name, so expected lists must be sorted too:
    // A, A1, B, P.
    Names Alive() const {
        Names out;
        for (const auto& [name, ref] : refs)
            if (ref) out.push_back(name);
        return out;
    }
};

struct TeardownCase {
    const char* name;
    std::function<void(Tree&)> hooks;   // wires the hooks
    std::function<void(Tree&)> action;  // what the test asks for
    Names destroyedAtOnce;              // OnDestroy order right after the action
    Names destroyedByFrameEnd;          // ... and after one more frame
    Names alive;                        // objects left at the end
};

class TeardownTest : public Testing::PlayerFixture {};

TEST_F(TeardownTest, DestroysFromHooksOfATeardownAreSafeAndHappenOnce) {
    // Example: killing A while its destroy hook kills B. A1 goes first as the child, A is
    // recorded, then its hook destroys B, which gives A1, A, B and leaves P alive. When the action
    // is a deferred Destroy, the first list is empty and the second is filled at the end of the
    // frame.
    const TeardownCase cases[] = {
        {"parent disable destroys child",
         [](Tree& t) { t.hooks["P"]->onDisable = [&t] { t.Kill("A"); }; },
         [](Tree& t) { t.Kill("P"); },
         {"A1", "A", "B", "P"}, {"A1", "A", "B", "P"}, {}},
        {"parent disable destroys child, parent destroyed at frame end",
         [](Tree& t) { t.hooks["P"]->onDisable = [&t] { t.Kill("A"); }; },
         [](Tree& t) { Destroy(t.Get("P")); },
         {}, {"A1", "A", "B", "P"}, {}},
        {"child destroy destroys sibling, both inside the teardown",
         [](Tree& t) { t.hooks["A"]->onDestroy = [&t] { t.Kill("B"); }; },
         [](Tree& t) { t.Kill("P"); },
         {"A1", "A", "B", "P"}, {"A1", "A", "B", "P"}, {}},
        {"child destroy destroys a sibling outside the teardown",
         [](Tree& t) { t.hooks["A"]->onDestroy = [&t] { t.Kill("B"); }; },
         [](Tree& t) { t.Kill("A"); },
         {"A1", "A", "B"}, {"A1", "A", "B"}, {"P"}},
        {"descendant's destroy destroys its ancestor",
         [](Tree& t) { t.hooks["A1"]->onDestroy = [&t] { t.Kill("P"); }; },
         [](Tree& t) { Destroy(t.Get("A1")); },
         {}, {"A1", "A", "B", "P"}, {}},
        {"descendant's disable destroys the ancestor being torn down",
         [](Tree& t) { t.hooks["A1"]->onDisable = [&t] { t.Kill("P"); }; },
         [](Tree& t) { t.Kill("P"); },
         {"A1", "A", "B", "P"}, {"A1", "A", "B", "P"}, {}},
        {"descendant's disable destroys its ancestor from outside the teardown",
         [](Tree& t) { t.hooks["A1"]->onDisable = [&t] { t.Kill("P"); }; },
         [](Tree& t) { t.Kill("A"); },
         {"A1", "A", "B", "P"}, {"A1", "A", "B", "P"}, {}},
        {"object destroys itself from its own destroy",
         [](Tree& t) { t.hooks["A"]->onDestroy = [&t] { t.Kill("A"); }; },
         [](Tree& t) { t.Kill("A"); },
         {"A1", "A"}, {"A1", "A"}, {"B", "P"}},
        {"immediate destroy of an object already pending",
         [](Tree&) {},
         [](Tree& t) {
             // A is already queued for the end of the frame when it is destroyed at once. The
             // second list is the same as the first, so the queued request must not destroy it
             // again.
             Destroy(t.Get("A"));
             t.Kill("A");
         },
         {"A1", "A"}, {"A1", "A"}, {"B", "P"}},
        {"immediate destroy of a child whose parent is pending",
         [](Tree&) {},
         [](Tree& t) {
             // The child goes at once as A1, A. The pending parent follows at the end of the frame
             // and adds only B, P.
             Destroy(t.Get("P"));
             t.Kill("A");
         },
         {"A1", "A"}, {"A1", "A", "B", "P"}, {}},
        {"a component's destroy takes its object",
         [](Tree& t) { t.hooks["B"]->onDestroy = [&t] { t.Kill("B"); }; },
         [](Tree& t) { Destroy(t.Hook("B")); },
         {}, {"B"}, {"A", "A1", "P"}},
        {"deferred destroys asked for during a teardown are dropped with it",
         [](Tree& t) {
             // Both requests are queued while P is being torn down, and their targets go with P.
             // The next frame must find nothing left to do for them.
             t.hooks["P"]->onDisable = [&t] {
                 Destroy(t.Get("A1"));
                 Destroy(t.Hook("B"));
             };
         },
         [](Tree& t) { t.Kill("P"); },
         {"A1", "A", "B", "P"}, {"A1", "A", "B", "P"}, {}},
    };
    for (const auto& c : cases) {
        // Each case gets its own player, so neither objects nor pending destroys carry over from
        // the one before.
        player = std::make_unique<Player>();
        driver = std::make_unique<TestDriver>(*player);
        // Declared before the tree and filled through references held by the components, so it
        // must stay alive until the player is reset.
        Names destroyed;
        Tree tree(destroyed);
        driver->Step();
        c.hooks(tree);
        c.action(tree);
        EXPECT_EQ(destroyed, c.destroyedAtOnce) << c.name;
        // Runs the deferred destroys; for the immediate cases it checks that nothing is destroyed
        // a second time.
        driver->Step();
        EXPECT_EQ(destroyed, c.destroyedByFrameEnd) << c.name;
        EXPECT_EQ(tree.Alive(), c.alive) << c.name;
        // Each object carries exactly one component, so the two counts must agree; a higher one
        // would mean a component outlived its object.
        EXPECT_EQ(player->LiveComponents(), static_cast<int>(c.alive.size())) << c.name;
        tree.Unhook();
        player.reset();  // while the tree's records still exist
    }
}

TEST_F(TeardownTest, ShutdownSurvivesARootDestroyingAnotherRoot) {
    Names destroyed;
    Tree tree(destroyed);
    auto* other = MakeObject("Other");
    other->AddComponent<Hooked>("Other", destroyed);
    // Other is a root of its own, which the shutdown would also reach. It must appear once, right
    // after P, whose hook destroyed it.
    tree.hooks["P"]->onDestroy = [other] { DestroyImmediate(other); };
    player->Shutdown();
    EXPECT_EQ(destroyed, (Names{"A1", "A", "B", "P", "Other"}));
    EXPECT_EQ(player->LiveComponents(), 0);
}

TEST_F(TeardownTest, AnObjectBeingTornDownCannotMoveOutOfItsTree) {
    Names destroyed;
    Tree tree(destroyed);
    // Carries no Hooked, so nothing is written to the destroyed list when this object goes after
    // the test's locals.
    auto* elsewhere = MakeObject("Elsewhere");
    // Tries to move A away after the teardown of P has begun. The move must be refused, so that A
    // is still destroyed in its place, before B and P.
    tree.hooks["P"]->onDisable = [&tree, elsewhere] { tree.objects["A"]->SetParent(elsewhere); };
    DestroyImmediate(tree.objects["P"]);
    EXPECT_EQ(destroyed, (Names{"A1", "A", "B", "P"}));
    EXPECT_EQ(elsewhere->ChildCount(), 0);
    EXPECT_TRUE(log.Contains("is being destroyed and cannot move", LogLevel::Error));
}

}  // namespace
