/*
 * Draws small scenes and judges the renderer by the pixels it leaves, by whether a call to Render
 * painted at all, and by the PNG it saves. Three-dimensional tests place boxes before a camera,
 * project a world point to the screen and read the pixel there. Shading changes the strength of a
 * box's colour, so those tests compare channels or use bounds, while canvas colours and the clear
 * colour are compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/render/BoxRenderer.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"

using namespace Engine;

namespace {

const Color32 BLACK{0, 0, 0, 255};

class RendererTest : public Testing::RenderFixture {
protected:
    // The transform keeps its default place; the tests put visible boxes at positive z and hidden
    // ones at negative z.
    Camera3D* MakeCamera(std::uint32_t mask = LayerMask::EVERYTHING) {
        SceneObject* object = MakeObject("MenuCamera");
        object->AddComponent<Transform3D>();
        auto* camera = object->AddComponent<Camera3D>();
        camera->SetCullingMask(mask);
        return camera;
    }
    BoxRenderer* MakeBox(const std::string& name, Vector3 position, Color color, int layer = 0) {
        SceneObject* object = MakeObject(name);
        object->SetLayer(layer);
        object->AddComponent<Transform3D>()->SetLocalPosition(position);
        auto* box = object->AddComponent<BoxRenderer>();
        box->SetColor(color);
        return box;
    }
    // Projects `world` and reads the pixel it falls in, drawing first if something changed. The
    // depth of the point does not select a surface: the colour is that of whatever is frontmost on
    // that line of sight. Coordinates are cut to whole pixels, so 100.7 reads column 100.
    Color32 At(const Camera3D& camera, Vector3 world) {
        Vector3 p = camera.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(RendererTest, DrawsOnlyWhenThePictureChanges) {
    Image* image = Fill("Panel", Root(), {0, 0, 50, 50}, Color::Red());
    EXPECT_TRUE(renderer.Render());
    EXPECT_FALSE(renderer.Render());
    EXPECT_FALSE(renderer.Render());
    EXPECT_EQ(renderer.FramesDrawn(), 1);
    image->SetColor(Color(0, 1, 0, 1));
    EXPECT_TRUE(renderer.Render());
    image->Object()->GetComponent<RectTransform>()->SetAnchoredPosition({1, 0});
    EXPECT_TRUE(renderer.Render());
    EXPECT_TRUE(renderer.Render(true)) << "forced";
    renderer.SetClearColor(Color::White());
    EXPECT_TRUE(renderer.Render());

    // Texture contents count through the texture's version.
    auto texture = std::make_shared<Texture2D>(2, 2);
    image->SetSprite(Sprite::Create(texture));
    EXPECT_TRUE(renderer.Render());
    EXPECT_FALSE(renderer.Render());
    // Writing a pixel alone does not count as a change; Apply does.
    texture->SetPixel32(0, 0, Color32(9, 9, 9));
    EXPECT_FALSE(renderer.Render()) << "not applied yet";
    texture->Apply();
    EXPECT_TRUE(renderer.Render());
    // The first draw, the recolouring, the move, the forced draw, the clear colour, the sprite and
    // the applied texture make 7. Calls that returned false add nothing.
    EXPECT_EQ(renderer.FramesDrawn(), 7);
}

TEST_F(RendererTest, SavesAPngOfThePictureSize) {
    Fill("Panel", Root(), {0, 0, 50, 50}, Color::Red());
    // The test does not create "shots", so saving has to make the folder.
    std::filesystem::path file = temp.Path() / "shots" / "frame.png";
    std::string error;
    ASSERT_TRUE(renderer.SavePNG(file, &error)) << error;
    auto decoded = Texture2D::DecodeFile(file, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Width(), W);
    EXPECT_EQ(decoded->Height(), H);
    // The panel touches the lower left corner, so a picture saved upside down would show black
    // here.
    EXPECT_EQ(decoded->GetPixel32(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(decoded->GetPixel32(100, 100), BLACK);

    // A folder that cannot be made is an error, not a crash.
    std::ofstream(temp.Path() / "blocker") << "x";
    // "blocker" is a plain file, so no folder of that name can be made.
    EXPECT_FALSE(renderer.SavePNG(temp.Path() / "blocker" / "frame.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RendererTest, BoxInFrontOfTheCameraDrawsAtItsProjectedCentre) {
    Camera3D* camera = MakeCamera();
    Vector3 centre{0.8f, 0.5f, 6};
    MakeBox("Box", centre, Color::Red());
    Color32 c = At(*camera, centre);
    EXPECT_GT(c.r, 80);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    // Far from the box the clear colour shows.
    EXPECT_EQ(Pixel(2, 2), BLACK);
    EXPECT_EQ(At(*camera, {-2, -3, 6}), BLACK);
}

TEST_F(RendererTest, FacesAreShadedByTheirTurnTowardsTheLight) {
    Camera3D* camera = MakeCamera();
    // A box turned 45 degrees shows two side faces; the one facing the light's side is brighter.
    BoxRenderer* box = MakeBox("Box", {0, 0, 5}, Color::White());
    box->Object()->GetComponent<Transform3D>()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    // The two points mirror each other about x = 0, one on either side of the box's front edge, so
    // each reads a different side face.
    Color32 left = At(*camera, {-0.3f, 0, 4.7f}), right = At(*camera, {0.3f, 0, 4.7f});
    EXPECT_GT(left.r, 0);
    EXPECT_GT(right.r, 0);
    EXPECT_NE(left.r, right.r);
    EXPECT_LT(std::max(left.r, right.r), 255 + 1);
}

TEST_F(RendererTest, NearerBoxesCoverFartherOnesAndTheMaskAndNearPlaneHide) {
    Camera3D* camera = MakeCamera(LayerMask::Bit(0) | LayerMask::Bit(8));
    MakeBox("Far", {0, 0, 10}, Color(0, 0, 1, 1), 8);
    BoxRenderer* near = MakeBox("Near", {0, 0, 5}, Color::Red(), 0);
    // Both boxes sit on the line x = 0, y = 0, so one pixel shows which of them wins. Any blue
    // here would mean the farther box came through.
    Color32 centre = At(*camera, {0, 0, 5});
    EXPECT_GT(centre.r, 0);
    EXPECT_EQ(centre.b, 0);

    near->Object()->SetLayer(3);  // outside the mask
    EXPECT_GT(At(*camera, {0, 0, 10}).b, 0);
    EXPECT_EQ(At(*camera, {0, 0, 10}).r, 0);

    near->Object()->SetLayer(0);
    near->Object()->GetComponent<Transform3D>()->SetLocalPosition({0, 0, -5});  // behind the camera
    EXPECT_EQ(At(*camera, {0, 0, 10}).r, 0);

    // With its only camera off, the scene falls back to the clear colour even where the far box
    // stood.
    camera->SetEnabled(false);
    EXPECT_EQ(renderer.RenderToTexture()->GetPixel32(W / 2, H / 2), BLACK);
}

TEST_F(RendererTest, BoxCutByTheNearPlaneStillDrawsItsVisiblePart) {
    Camera3D* camera = MakeCamera();
    // A long box reaching from behind the camera to 4 units ahead.
    BoxRenderer* box = MakeBox("Corridor", {0, -1, 1}, Color(0, 1, 0, 1));
    // Centred on z = 1 with length 6, the box runs from z = -2 to z = 4. Its top face is at y = -1
    // + 0.5 = -0.5, which is where the pixel is read.
    box->SetSize({1, 1, 6});
    EXPECT_GT(At(*camera, {0, -0.5f, 3}).g, 0) << "the top face ahead of the camera";
}

TEST_F(RendererTest, TexturedBoxShowsItsTexture) {
    Camera3D* camera = MakeCamera();
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Equal texels make the result independent of which part of the texture is sampled.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, Color32(0, 200, 255));
    texture->Apply();
    BoxRenderer* box = MakeBox("Box", {0, 0, 4}, Color::White());
    box->SetTexture(texture);
    Color32 c = At(*camera, {0, 0, 3.5f});
    // Shading may darken the texture's (0, 200, 255) but leaves red at 0 and blue above green.
    EXPECT_EQ(c.r, 0);
    EXPECT_GT(c.g, 50);
    EXPECT_GT(c.b, c.g);
}

TEST_F(RendererTest, CanvasesDrawOverTheThreeDimensionalScene) {
    Camera3D* camera = MakeCamera();
    MakeBox("Box", {0, 0, 5}, Color::Red());
    // The overlay is 151 high, one row past the middle of the 300 high screen, so it covers the
    // pixel just below the box's projected centre.
    Fill("Overlay", Root(), {0, 0, W, H / 2.f + 1}, Color(0, 0, 1, 1));
    Vector3 p = camera->WorldToScreenPoint({0, 0, 5});
    Color32 c = Pixel(static_cast<int>(p.x), static_cast<int>(p.y) - 1);
    EXPECT_EQ(c, (Color32{0, 0, 255, 255}));
}

}  // namespace
