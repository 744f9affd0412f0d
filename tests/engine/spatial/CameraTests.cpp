/*
 * Checks that a camera turns pixels into world rays and world points back into pixels, and that a
 * ray cast through a pixel finds the collider under it. The fixture puts one camera on a portrait
 * screen, and tests steer the view through its transform. Aspect and rays depend on the static
 * screen size, so they change when a test resizes it. The last test leaves the camera out and
 * checks how world poses compose through parents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/spatial/BoxCollider.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Physics.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/UISpace.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public Testing::PlayerFixture {
protected:
    CameraTest() {
        // The size is static state and the fixture is constructed anew for each test, so this also
        // undoes the landscape size that AspectFollowsTheScreen sets.
        UISpace::SetScreenSize({1080, 1920});
        SceneObject* o = MakeObject("MenuCamera");
        pose = o->AddComponent<Transform3D>();
        pose->SetLocalPosition({0, 1, -10});
        camera = o->AddComponent<Camera3D>();
    }

    Transform3D* pose = nullptr;
    Camera3D* camera = nullptr;
};

TEST_F(CameraTest, RayThroughScreenCentreGoesForwardFromTheNearPlane) {
    Ray ray = camera->ScreenPointToRay({540, 960});
    ExpectNear(ray.direction, Vector3::Forward());
    // The ray starts on the near plane, not at the camera: -10 plus 0.3 gives -9.7.
    ExpectNear(ray.origin, {0, 1, -9.7f});

    pose->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(camera->ScreenPointToRay({540, 960}).direction, Vector3::Right());
}

TEST_F(CameraTest, ScreenEdgesAreHalfTheFieldOfViewAway) {
    Ray top = camera->ScreenPointToRay({540, 1920});
    // y / z is the tangent of the angle above the view axis, whatever the ray's length. The
    // vertical field of view is 60 degrees, so the top edge lies 30 degrees up.
    EXPECT_NEAR(top.direction.y / top.direction.z, std::tan(30 * DEG_TO_RAD), 1e-5f);
    // Portrait: the sides are narrower than the top and bottom by the aspect.
    Ray right = camera->ScreenPointToRay({1080, 960});
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(30 * DEG_TO_RAD) * 1080.f / 1920.f, 1e-5f);
    Ray lowerLeft = camera->ScreenPointToRay({0, 0});
    EXPECT_LT(lowerLeft.direction.x, 0);
    EXPECT_LT(lowerLeft.direction.y, 0);
}

TEST_F(CameraTest, WorldToScreenPointInvertsTheRay) {
    pose->SetLocalRotation(Quaternion::Euler(10, -20, 0));
    // Depth counts from the camera but the ray starts 0.3 in front of it, so 12 along the centre
    // ray reads back as 12.3.
    EXPECT_NEAR(camera->WorldToScreenPoint(camera->ScreenPointToRay({540, 960}).GetPoint(12)).z, 12.3f, 1e-4f);
    for (Vector2 pixel : {Vector2{540, 960}, Vector2{100, 1800}, Vector2{1000, 30}}) {
        Ray ray = camera->ScreenPointToRay(pixel);
        Vector3 world = ray.GetPoint(12);
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
        // Off centre, z is the distance along the view axis, not along the slanted ray, hence the
        // projection onto the camera's forward vector.
        EXPECT_NEAR(screen.z, Vector3::Dot(world - camera->Position(), camera->Rotation() * Vector3::Forward()), 1e-3f);
    }
    EXPECT_LT(camera->WorldToScreenPoint(camera->Position() - camera->Rotation() * Vector3::Forward()).z, 0);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.f / 1920.f);
    UISpace::SetScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.f / 1080.f);
    Ray right = camera->ScreenPointToRay({1920, 540});
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(30 * DEG_TO_RAD) * 1920.f / 1080.f, 1e-5f);
}

TEST_F(CameraTest, TapThroughTheCameraHitsTheObjectUnderThePointerOnItsLayers) {
    SceneObject* item = MakeObject("Item");
    item->SetLayer(9);
    auto* t = item->AddComponent<Transform3D>();
    item->AddComponent<BoxCollider>();
    // Put the box where pixel (300, 1500) looks, 20 units out.
    t->SetLocalPosition(camera->ScreenPointToRay({300, 1500}).GetPoint(20));
    camera->SetCullingMask(LayerMask::Bit(9));

    auto hit = Physics::Raycast(camera->ScreenPointToRay({300, 1500}), 30, camera->CullingMask());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object(), item);
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({800, 400}), 30, camera->CullingMask()));
    // Same ray and box, but the mask now holds only layer 8 while the item is on layer 9.
    camera->SetCullingMask(LayerMask::Bit(8));
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({300, 1500}), 30, camera->CullingMask()));
}

TEST_F(CameraTest, ActiveFollowsComponentAndObject) {
    EXPECT_TRUE(camera->IsActive());
    camera->Object()->SetActive(false);
    EXPECT_FALSE(camera->IsActive());
    camera->Object()->SetActive(true);
    camera->SetEnabled(false);
    EXPECT_FALSE(camera->IsActive());
}

TEST_F(CameraTest, SettingsStayInUsableRanges) {
    // Values out of range are pulled in: 500 reads back as 179, and -3 still leaves a positive
    // angle.
    camera->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179);
    camera->SetFieldOfView(-3);
    EXPECT_GT(camera->FieldOfView(), 0);
    camera->SetNearClipPlane(0);
    EXPECT_GT(camera->NearClipPlane(), 0);
    camera->SetFarClipPlane(-1);
    EXPECT_GE(camera->FarClipPlane(), camera->NearClipPlane());
}

TEST(Transform3DTest, WorldPoseComposesThroughParents) {
    Testing::TempFolder temp;
    Player player;
    SceneObject* parent = SceneObject::Create("Parent");
    auto* p = parent->AddComponent<Transform3D>();
    p->SetLocalPosition({1, 0, 0});
    p->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // The object in between has no Transform3D, so ParentTransform has to look past it to p.
    SceneObject* child = SceneObject::Create("Child", SceneObject::Create("Plain", parent));
    auto* c = child->AddComponent<Transform3D>();
    c->SetLocalPosition({0, 0, 1});
    c->SetLocalRotation(Quaternion::Euler(0, 90, 0));

    EXPECT_EQ(c->ParentTransform(), p);
    // A quarter turn about y takes local +z to world +x, so the child lands at (1, 0, 0) + (1, 0,
    // 0). The two turns add up to 180 degrees, which makes its forward -z.
    ExpectNear(c->Position(), {2, 0, 0});
    ExpectNear(c->Forward(), {0, 0, -1});
    ExpectNear(c->InverseTransformPoint(c->TransformPoint({0.5f, 2, -3})), {0.5f, 2, -3});
    ExpectNear(c->WorldToLocalMatrix().MultiplyPoint3x4({2, 0, 0}), Vector3::Zero());
}

}  // namespace
