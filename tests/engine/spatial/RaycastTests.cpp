/*
 * Checks which box collider a ray reports, how far away and with what surface normal, and which
 * colliders it passes over. Most tests build boxes with the fixture's Box helper, cast a ray from
 * the origin along +z and compare the hit with distances worked out by hand. A box is one unit
 * wide by default, so its near face lies half a unit before its centre. Layers, activity, distance
 * limits and transforms each get their own scene, and the final test covers layer names and mask
 * bits without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/spatial/BoxCollider.hpp"
#include "engine/spatial/Physics.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

class RaycastTest : public Testing::PlayerFixture {
protected:
    // A box of the given size on `layer`, centred at `position`.
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), int layer = 0,
                     SceneObject* parent = nullptr) {
        SceneObject* o = MakeObject(name, parent);
        o->SetLayer(layer);
        o->AddComponent<Transform3D>()->SetLocalPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // Gives an empty string both for a miss and for a hit whose object has been destroyed, so
    // comparing names needs no check of the optional first.
    static std::string HitName(const std::optional<RaycastHit>& hit) {
        return hit && hit->Object() ? hit->Object()->Name() : "";
    }

    const Ray forward{Vector3::Zero(), Vector3::Forward()};
};

TEST_F(RaycastTest, HitsTheNearestBoxWhateverTheTreeOrder) {
    // The farther box is created first, so returning the first hit found in the tree would fail
    // here. "Aside" is closer than both but covers x from 2.5 to 3.5, off the ray.
    Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5});
    Box("Aside", {3, 0, 2});

    auto hit = Physics::Raycast(forward, 30, LayerMask::EVERYTHING);
    ASSERT_TRUE(hit);
    EXPECT_EQ(HitName(hit), "Near");
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_EQ(hit->point, (Vector3{0, 0, 4.5f}));
    EXPECT_NEAR(hit->normal.z, -1, 1e-6f);
}

TEST_F(RaycastTest, MaximumDistanceIsMeasuredToTheSurface) {
    struct Case {
        float faceDistance;
        bool hits;
    };
    // The limit is inclusive: a face at exactly 30 is hit, one at 30.01 is not.
    for (Case c : {Case{29.5f, true}, Case{30.f, true}, Case{30.01f, false}, Case{45.f, false}}) {
        // The half unit moves the centre back so that the near face sits at faceDistance.
        BoxCollider* box = Box("Box", {0, 0, c.faceDistance + 0.5f});
        EXPECT_EQ(Physics::Raycast(forward, 30, LayerMask::EVERYTHING).has_value(), c.hits) << c.faceDistance;
        // Without this, the box from the 29.5 case would still be there to be hit in the cases
        // that expect a miss.
        DestroyImmediate(box->Object());
    }
}

TEST_F(RaycastTest, MaskExcludesLayers) {
    LayerMask::SetLayerName(8, "Decor");
    LayerMask::SetLayerName(9, "MenuItems");
    Box("Decor", {0, 0, 3}, Vector3::One(), 8);
    Box("Item", {0, 0, 6}, Vector3::One(), 9);
    // The nearest of the three, so a mask that let its layer through would return "Ignored"
    // instead of the expected name.
    Box("Ignored", {0, 0, 1}, Vector3::One(), LayerMask::IGNORE_RAYCAST_LAYER);

    EXPECT_EQ(HitName(Physics::Raycast(forward, 30, LayerMask::GetMask({"MenuItems"}))), "Item");
    EXPECT_EQ(HitName(Physics::Raycast(forward, 30, LayerMask::Bit(8) | LayerMask::Bit(9))), "Decor");
    EXPECT_EQ(HitName(Physics::Raycast(forward)), "Decor");  // default layers leave "Ignore Raycast" out
    EXPECT_FALSE(Physics::Raycast(forward, 30, LayerMask::NOTHING));
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider* disabled = Box("Disabled", {0, 0, 2});
    SceneObject* hidden = Box("Hidden", {0, 0, 4})->Object();
    Box("Behind", {0, 0, 8});
    // Both ways of switching a collider off are covered: the component itself, and the object that
    // holds it. The ray has to pass through both to reach the box at 8.
    disabled->SetEnabled(false);
    hidden->SetActive(false);
    EXPECT_EQ(HitName(Physics::Raycast(forward, 30, LayerMask::EVERYTHING)), "Behind");
}

TEST_F(RaycastTest, RotatedBoxIsHitWhereItReallyIs) {
    // A slab four wide and thin in depth, turned a quarter round y: now thin across, long in depth.
    BoxCollider* slab = Box("Slab", {0, 0, 10}, {4, 1, 0.1f});
    Ray offCentre({1.5f, 0, 0}, Vector3::Forward());
    // The slab is 0.1 deep, so its face is at 10 - 0.05. It reaches to x = 2 on this side, which
    // leaves x = 1.5 on it.
    ASSERT_NEAR(Physics::Raycast(offCentre, 30, LayerMask::EVERYTHING)->distance, 9.95f, 1e-4f);

    slab->GetComponent<Transform3D>()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // After the turn the slab spans only 0.05 to either side of x = 0, and z from 8 to 12. The ray
    // at x = 1.5 now misses, and the central one meets the end at 8.
    EXPECT_FALSE(Physics::Raycast(offCentre, 30, LayerMask::EVERYTHING));
    auto hit = Physics::Raycast(forward, 30, LayerMask::EVERYTHING);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-5f);

    // Turned 45 degrees, the slab's face meets a ray from the side at its centre.
    slab->GetComponent<Transform3D>()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    hit = Physics::Raycast(Ray({-10, 0, 10}, Vector3::Right()), 30, LayerMask::EVERYTHING);
    ASSERT_TRUE(hit);
    // The face is 0.05 from the centre along its normal, but the ray crosses it at 45 degrees, so
    // it stops 0.05 / cos 45 = 0.0707 short of the centre.
    EXPECT_NEAR(hit->point.x, -0.05f / std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(RaycastTest, ParentScaleAndOffsetMoveTheBox) {
    SceneObject* group = MakeObject("Group");
    auto* t = group->AddComponent<Transform3D>();
    t->SetLocalPosition({0, 0, 10});
    t->SetLocalScale({2, 2, 2});
    SceneObject* between = MakeObject("NoTransform", group);  // adds nothing to the chain
    BoxCollider* box = Box("Child", {0, 0, 1}, Vector3::One(), 0, between);
    box->SetCenter({0, 0, 0.5f});

    // World: centre 10 + 2 * (1 + 0.5) = 13, half depth 1: face at 12.
    auto hit = Physics::Raycast(forward, 30, LayerMask::EVERYTHING);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 12, 1e-4f);
    // The scale of 2 also doubles the width: the box reaches to x = 1, between the two rays at 1.1
    // and 0.9.
    EXPECT_FALSE(Physics::Raycast(Ray({1.1f, 0, 0}, Vector3::Forward()), 30, LayerMask::EVERYTHING));
    EXPECT_TRUE(Physics::Raycast(Ray({0.9f, 0, 0}, Vector3::Forward()), 30, LayerMask::EVERYTHING));
}

TEST_F(RaycastTest, RaysThatCannotHitReturnNothing) {
    // This box spans -2 to 2 on each axis and stays for the whole test, so the later rays start
    // outside it at z = 5 or z = -5.
    Box("Around", {0, 0, 0}, {4, 4, 4});
    EXPECT_FALSE(Physics::Raycast(forward, 30, LayerMask::EVERYTHING)) << "starts inside";
    Box("Flat", {0, 0, 10})->GetComponent<Transform3D>()->SetLocalScale({1, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, Vector3::Forward()), 30, LayerMask::EVERYTHING)) << "scaled to nothing";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, Vector3::Zero()), 30, LayerMask::EVERYTHING)) << "no direction";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, Vector3::Forward()), -1, LayerMask::EVERYTHING))
        << "negative distance";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, -Vector3::Forward()), 30, LayerMask::EVERYTHING)) << "behind";
}

TEST_F(RaycastTest, HitHandleReadsNullOnceTheColliderIsGone) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    auto hit = Physics::Raycast(forward, 30, LayerMask::EVERYTHING);
    ASSERT_TRUE(hit);
    // The hit outlives the collider: its handle notices the destruction and reads null, and
    // Object() follows suit.
    DestroyImmediate(box->Object());
    EXPECT_EQ(hit->collider.Get(), nullptr);
    EXPECT_EQ(hit->Object(), nullptr);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // Default is bit 0 and UI is bit 5, giving 1 + 32. The unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nonexistent"}), 0b100001u);
    LayerMask::SetLayerName(31, "Top");
    EXPECT_EQ(LayerMask::GetMask({"Top"}), 0x80000000u);
    EXPECT_EQ(LayerMask::LayerToName(31), "Top");
    // Layers run from 0 to 31. Naming layer 32 is ignored, and Bit gives 0 for an index outside
    // the range, so such a layer matches nothing.
    LayerMask::SetLayerName(32, "TooHigh");
    EXPECT_EQ(LayerMask::NameToLayer("TooHigh"), -1);
    EXPECT_EQ(LayerMask::Bit(-1), 0u);
    EXPECT_EQ(LayerMask::Bit(40), 0u);
    EXPECT_FALSE(LayerMask::Contains(LayerMask::EVERYTHING, 32));
}

}  // namespace
