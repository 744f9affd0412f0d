/*
 * Checks the order in which components receive their hooks, and the object tree operations that
 * trigger them: activation, reparenting, destruction, queries, and building from registered
 * screens. A Recorder writes each hook into the list of the running test, and a test compares that
 * list with the exact sequence it expects, often clearing it between phases. Some hooks run inside
 * the call that causes them, while Start, the updates and destruction wait for a frame of the
 * driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Resources.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

// Points to the running test's list. It is global because recorders are created by type inside
// AddComponent and have no link to the fixture.
std::vector<std::string>* gCalls = nullptr;

// Records every hook it receives as "<label>.<Hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        if (gCalls) gCalls->push_back(label_ + "." + hook);
    }
    std::string label_;
};

class LifecycleTest : public Testing::PlayerFixture {
protected:
    LifecycleTest() { gCalls = &calls; }
    // Runs before the list and the base fixture are torn down, so a hook fired during that
    // teardown finds null instead of a dead list.
    ~LifecycleTest() override { gCalls = nullptr; }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInEngineOrderOverFrames) {
    auto* object = MakeObject("A");
    object->AddComponent<Recorder>("a");
    // On an active object AddComponent wakes the component before it returns; Start waits for the
    // first frame.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
    calls.clear();
    driver->Step(2);
    EXPECT_EQ(calls, (Calls{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    calls.clear();
    // Switching off and on repeats neither Awake nor Start, and both hooks run inside the
    // SetActive calls.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(calls, (Calls{"a.OnDisable", "a.OnEnable"}));
    calls.clear();
    Destroy(object);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    driver->Step();
    // The object still gets a full frame of updates before it is disabled and destroyed.
    EXPECT_EQ(calls, (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActive) {
    auto* parent = MakeObject("Parent");
    parent->SetActive(false);
    auto* child = MakeObject("Child", parent);
    // The child's own flag is on, but the inactive parent holds back even Awake. It arrives inside
    // the parent's SetActive call, without waiting for a frame.
    child->AddComponent<Recorder>("c");
    driver->Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    auto* object = MakeObject("A");
    {
        // Waking is held back until the scope closes. Without it AddComponent would call OnEnable
        // at once, before SetEnabled(false) could take effect.
        BuildScope scope;
        auto* r = object->AddComponent<Recorder>("a");
        r->SetEnabled(false);
    }
    driver->Step(2);
    EXPECT_EQ(calls, (Calls{"a.Awake"}));
    calls.clear();
    // Enabling late brings OnEnable and then the Start that was still owed; Awake is not repeated.
    object->GetComponent<Recorder>()->SetEnabled(true);
    driver->Step();
    EXPECT_EQ(calls, (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeWakesComponentsInTheOrderTheyWereAdded) {
    {
        BuildScope scope;
        auto* first = MakeObject("First");
        auto* second = MakeObject("Second");
        // The second object gets its component first, so the expected order can come only from the
        // AddComponent calls, not from object creation or the tree. Each component is awoken and
        // enabled before the next one's turn.
        second->AddComponent<Recorder>("backend");
        first->AddComponent<Recorder>("controller");
        MakeObject("Child", first)->AddComponent<Recorder>("subscriber");
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(calls, (Calls{"backend.Awake", "backend.OnEnable", "controller.Awake", "controller.OnEnable",
                            "subscriber.Awake", "subscriber.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirstAndSecondDestroyIsIgnored) {
    auto* root = MakeObject("Root");
    root->AddComponent<Recorder>("root");
    auto* child = MakeObject("Child", root);
    child->AddComponent<Recorder>("child");
    MakeObject("Grandchild", child)->AddComponent<Recorder>("grandchild");
    driver->Step();
    calls.clear();
    Destroy(root);
    // Neither a repeated request nor one for a child that goes down with its parent may lead to a
    // second OnDestroy.
    Destroy(root);
    Destroy(child);
    driver->Step();
    std::vector<std::string> destroys;
    for (auto& c : calls)
        if (c.ends_with("OnDestroy")) destroys.push_back(c);
    EXPECT_EQ(destroys, (Calls{"grandchild.OnDestroy", "child.OnDestroy", "root.OnDestroy"}));
}

TEST_F(LifecycleTest, HandlesReadNullOnceTargetIsDestroyed) {
    auto* object = MakeObject("A");
    auto* component = object->AddComponent<Recorder>();
    Ref<SceneObject> objectRef(object);
    Ref<Recorder> componentRef(component);
    // A handle to the derived type converts to one for its base and follows the same target, so it
    // reads null at the same moment.
    Ref<Component> baseRef = componentRef;
    Destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    driver->Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(baseRef, nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto* object = MakeObject("A");
    auto* r = object->AddComponent<Recorder>("a");
    object->AddComponent<Recorder>("b");
    Ref<Recorder> ref(r);
    // Given a component instead of an object, Destroy removes just that one; its sibling "b" stays
    // on the object.
    Destroy(r);
    driver->Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a.OnDestroy"), calls.end());
}

// Queries by type are remembered per object; each answer must follow the components added
// and destroyed since it was last given.
TEST_F(LifecycleTest, ComponentQueriesFollowAddedAndDestroyedComponents) {
    auto* object = MakeObject("A");
    // Asked while the object is empty so that an empty answer can be remembered; adding a
    // component has to replace it.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->GetComponents<Recorder>().empty());
    auto* first = object->AddComponent<Recorder>("a");
    EXPECT_EQ(object->GetComponent<Recorder>(), first);
    // A query for a base type finds derived components too, and its answer has to be refreshed
    // just like the exact one.
    EXPECT_EQ(object->GetComponent<Component>(), first);
    auto* second = object->AddComponent<Recorder>("b");
    EXPECT_EQ(object->GetComponent<Recorder>(), first);
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{first, second}));
    Destroy(first);
    driver->Step();
    // With the first match destroyed, the next in order of adding takes its place.
    EXPECT_EQ(object->GetComponent<Recorder>(), second);
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{second}));
    Destroy(second);
    driver->Step();
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->GetComponents<Component>().empty());
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryAwokenComponent) {
    MakeObject("A")->AddComponent<Recorder>("a");
    auto* hidden = MakeObject("B");
    hidden->AddComponent<Recorder>("b");
    // The component has already been awoken, so pause and quit still reach it. Being disabled
    // already, it gets no OnDisable at shutdown, only OnDestroy.
    hidden->SetActive(false);
    calls.clear();
    player->Pause(true);
    player->Pause(false);
    player->Shutdown();
    // Each hook goes to both components before the next hook begins, except at the end, where "a"
    // is disabled and destroyed before "b" is destroyed.
    EXPECT_EQ(calls, (Calls{"a.Pause", "b.Pause", "a.Resume", "b.Resume", "a.Quit", "b.Quit", "a.OnDisable",
                            "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* a = MakeObject("A");
    auto* hidden = MakeObject("Hidden");
    hidden->SetActive(false);
    a->AddComponent<Recorder>("a");
    calls.clear();
    // Moving the object changes whether it is active in the tree but not its own flag, so moving
    // it back out is enough to make it active again.
    a->SetParent(hidden);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(calls, (Calls{"a.OnDisable"}));
    a->SetParent(nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
}

TEST_F(LifecycleTest, LookupsFindByTypeAndPosition) {
    // Has no label of its own and counts as a Recorder in ordinary queries, which the exact lookup
    // below must tell apart.
    struct Special : Recorder {};
    auto* root = MakeObject("Root");
    root->AddComponent<Recorder>("root");
    auto* mid = MakeObject("Mid", root);
    auto* leaf = MakeObject("Leaf", mid);
    auto* special = leaf->AddComponent<Special>();
    mid->SetActive(false);
    // The search starts at the object itself, so the leaf finds its own component. Passing true
    // includes inactive objects, which is needed because switching off mid also makes the leaf
    // inactive.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), special);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(true), root->GetComponent<Recorder>());
    EXPECT_EQ(root->GetComponentsInChildren<Special>(false).size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Special>(true).size(), 1u);
    EXPECT_EQ(leaf->GetComponentExact<Recorder>(), nullptr);
    EXPECT_EQ(leaf->GetComponentExact<Special>(), special);
    // Find takes a path below the object it is called on, while Path starts with the topmost
    // object's name.
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    EXPECT_EQ(root->Find("Mid/Nope"), nullptr);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
}

TEST_F(LifecycleTest, SiblingOrderCanBeChanged) {
    auto* parent = MakeObject("P");
    auto* a = MakeObject("a", parent);
    auto* b = MakeObject("b", parent);
    auto* c = MakeObject("c", parent);
    // The order goes from a, b, c to b, c, a, and the call on c below turns it into c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->GetChild(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(b->SiblingIndex(), 1);
}

// A screen resource with a root component that reads a field the builder sets.
class Configured : public Component {
public:
    int value = 0;
    // Stays at -1 until Awake has run, which sets it apart from a component that woke with the
    // default 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST_F(LifecycleTest, ResourcesBuildPrototypesAndInstances) {
    // The registry is reached through static calls and outlives a test, so it is emptied before
    // and after.
    Resources::Clear();
    Resources::RegisterScreen("Windows/Test", [](SceneObject* parent) {
        auto* root = SceneObject::Create("TestWindow", parent);
        // The field is set only after AddComponent has returned. Awake can see 7 only because
        // waking is held back until the builder is done.
        root->AddComponent<Configured>()->value = 7;
        return root;
    });
    auto* prototype = Resources::Load<Configured>("Windows/Test");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->seenInAwake, -1) << "prototypes never wake";
    // Asking for a component type the screen lacks gives null, as does an unknown name. LoadAll
    // takes the beginning of a name instead of a whole one.
    EXPECT_EQ(Resources::Load<Recorder>("Windows/Test"), nullptr);
    EXPECT_EQ(Resources::Load<Configured>("Windows/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadAll<Configured>("Windows/").size(), 1u);

    auto* canvas = MakeObject("Canvas");
    // Takes the prototype's component and returns the matching component of a new object placed
    // under the given parent; the prototype itself is not moved.
    auto* instance = Resources::Instantiate(prototype, canvas);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, prototype);
    EXPECT_EQ(instance->Object()->Parent(), canvas);
    EXPECT_EQ(instance->seenInAwake, 7) << "fields set by the builder are visible in Awake";
    Resources::Clear();
}

}  // namespace
