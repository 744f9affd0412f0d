/*
 * Checks decoding, encoding and pixel access of textures, and also covers sprites, render textures
 * and HTML colour texts. MakePng supplies a file written by libpng itself, which pins down the
 * orientation, while Gradient supplies a texture whose colours change with the position, for round
 * trips and copies. Pixel y counts from the bottom, so the first row of a file has the highest y.
 * A texture can give up its readable pixels; reading and encoding then log errors, while the
 * pixels for display stay.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/image/ColorUtility.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"

using namespace Engine;

namespace {

// A 4 x 3 picture: red top row, green middle row, blue bottom row, half-transparent
// white in the top-right corner. Written top-down straight through libpng, as any other
// program would, so the test shows which way up the texture is.
std::vector<std::uint8_t> MakePng() {
    const int w = 4, h = 3;
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(row * w + x) * 4];
            p[0] = row == 0 ? 255 : 0;
            p[1] = row == 1 ? 255 : 0;
            p[2] = row == 2 ? 255 : 0;
            p[3] = 255;
        }
    std::uint8_t* corner = &rgba[(0 * w + 3) * 4];
    corner[0] = corner[1] = corner[2] = 255;
    corner[3] = 128;
    png_image image;
    // libpng expects the whole struct zeroed before the version and the picture's fields are set,
    // as it keeps a pointer of its own in there.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no memory given, this call only works out how many bytes are needed. The second call
    // then writes into a buffer of that size. The row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    // EXPECT is used because gtest's ASSERT macros return without a value, which does not compile
    // in a function that returns one.
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// Red grows from left to right and green from bottom to top: at width 17, x 5 gets 5 * 255 / 16 =
// 79 and x 16 gets 255. Both sides must be at least 2, or the division is by zero.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)), 100));
    t->Apply();
    return t;
}

}  // namespace

TEST(Texture2D, DecodesPngTheRightWayUpAndStaysReadable) {
    std::string error;
    auto bytes = MakePng();
    auto t = Texture2D::Decode(bytes, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->Width(), 4);
    EXPECT_EQ(t->Height(), 3);
    EXPECT_TRUE(t->IsReadable());
    EXPECT_EQ(t->GetPixel32(0, 2), Color32(255, 0, 0, 255)) << "top row of the file is the texture's top";
    EXPECT_EQ(t->GetPixel32(1, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(t->GetPixel32(3, 2), Color32(255, 255, 255, 128));
    EXPECT_NEAR(t->GetPixel(3, 2).a, 128 / 255.f, 1e-6);
    EXPECT_EQ(t->GetPixels().size(), 12u);
}

TEST(Texture2D, PngRoundTripKeepsEveryPixel) {
    auto t = Gradient(17, 9);
    // An almost transparent pixel shows whether colour survives a low alpha: multiplied by 4/255,
    // the values 1, 2 and 3 would all round to 0 and be lost.
    t->SetPixel32(5, 5, Color32(1, 2, 3, 4));
    auto png = t->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto back = Texture2D::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
}

TEST(Texture2D, Rgb24KeepsNoAlpha) {
    Texture2D t(2, 2, TextureFormat::RGB24);
    t.SetPixel32(0, 0, Color32(10, 20, 30, 0));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(10, 20, 30, 255));
    auto back = Texture2D::Decode(t.EncodeToPNG());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixel32(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(back->GetPixel32(1, 1), Color32(0, 0, 0, 255));
}

TEST(Texture2D, JpegRoundTripIsCloseAndQualityMatters) {
    auto t = Gradient(64, 48);
    auto good = t->EncodeToJPG(95);
    auto poor = t->EncodeToJPG(10);
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(poor.empty());
    EXPECT_LT(poor.size(), good.size());
    auto back = Texture2D::Decode(good);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 64);
    ASSERT_EQ(back->Height(), 48);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {32, 24}, {63, 47}}) {
        Color32 a = t->GetPixel32(x, y), b = back->GetPixel32(x, y);
        EXPECT_NEAR(a.r, b.r, 8) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 8) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 8) << x << "," << y;
        EXPECT_EQ(b.a, 255);
    }
}

TEST(Texture2D, BrokenImagesFailWithAReason) {
    auto png = MakePng();
    auto jpg = Gradient(32, 32)->EncodeToJPG(80);
    auto corruptPng = png;
    // The 8-byte signature and the 25-byte header chunk stay intact, and so do the 12 bytes of the
    // end chunk. The file therefore still starts as a proper PNG, and the damage has to be noticed
    // further in.
    for (std::size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0x5A;
    auto corruptJpg = jpg;
    for (std::size_t i = 30; i < 200 && i < corruptJpg.size(); ++i) corruptJpg[i] = 0xFF;
    // The reason is a part of the message that must be found in it. Three bytes of a JPEG are
    // already enough to be reported as a broken JPEG and not as an unknown format. The truncated
    // JPEG must fail outright, although libjpeg by itself merely warns when data ends early.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "no image data"},
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "not a PNG or JPEG"},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "broken PNG"},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "broken PNG"},
        {"corrupt png", corruptPng, "broken PNG"},
        {"jpeg header only", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 3), "broken JPEG"},
        {"truncated jpeg", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() * 2 / 3)), "broken JPEG"},
        {"corrupt jpeg", corruptJpg, "broken JPEG"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Texture2D::Decode(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // A failed load leaves the texture it was asked to fill as it was.
    Texture2D kept(2, 2);
    kept.SetPixel32(1, 1, Color32(9, 9, 9, 9));
    // The broken file claims a width of 4, so a texture resized before its pixels were decoded
    // would show up in the width check below.
    EXPECT_FALSE(kept.LoadImage(corruptPng));
    EXPECT_EQ(kept.Width(), 2);
    EXPECT_EQ(kept.GetPixel32(1, 1), Color32(9, 9, 9, 9));
}

TEST(Texture2D, PixelAccessRules) {
    Texture2D t(3, 2);
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
    EXPECT_TRUE(t.SetPixels(std::vector<Color>(6, Color::Red())));
    EXPECT_EQ(t.GetPixel32(2, 1), Color32(255, 0, 0, 255));
    t.SetPixel32(7, 7, Color32(1, 1, 1, 1));  // outside: ignored
    // In this 3 x 2 texture (7, 7) clamps to (2, 1). That pixel is still red, so the write before
    // it did not land on the edge either.
    EXPECT_EQ(t.GetPixel32(7, 7), Color32(255, 0, 0, 255)) << "reads clamp to the edge";
    auto version = t.Version();
    t.Apply();
    EXPECT_GT(t.Version(), version);

    LogCapture log;
    t.Apply(false, true);
    EXPECT_FALSE(t.IsReadable());
    EXPECT_TRUE(t.EncodeToPNG().empty());
    t.GetPixel(0, 0);
    // EncodeToPNG and GetPixel each log one error, while asking IsReadable logs none.
    EXPECT_EQ(log.Count("is not readable", LogLevel::Error), 2);
    EXPECT_EQ(t.DisplayPixels().size(), 6u) << "what is drawn stays";
}

TEST(Sprite, CoversItsRectOfTheTexture) {
    auto t = std::make_shared<Texture2D>(100, 50);
    t->SetName("logo");
    auto whole = Sprite::Create(t);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetRect(), Rect(0, 0, 100, 50));
    EXPECT_EQ(whole->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(whole->PixelsPerUnit(), 100.f);
    // 100 x 50 pixels at 100 pixels per unit make 1 x 0.5 units.
    EXPECT_EQ(whole->Size(), Vector2(1.f, 0.5f));
    EXPECT_EQ(whole->GetTexture(), t);
    EXPECT_EQ(whole->Name(), "logo");
    EXPECT_TRUE(Sprite::Create(t, Rect(10, 10, 20, 20), Vector2(0, 0)));
    // This rect would end at x 90 + 20 = 110, past the width of 100. A rect without width and a
    // null texture are refused in the same way.
    EXPECT_FALSE(Sprite::Create(t, Rect(90, 0, 20, 20)));
    EXPECT_FALSE(Sprite::Create(t, Rect(0, 0, 0, 10)));
    EXPECT_FALSE(Sprite::Create(nullptr));
}

TEST(RenderTexture, BlitAndReadBack) {
    auto source = Gradient(8, 4);
    RenderTexture target(8, 4);
    RenderTexture::Blit(*source, target);
    EXPECT_EQ(target.DisplayPixels(), source->GetPixels32()) << "a same-size blit copies";

    RenderTexture half(4, 2);
    RenderTexture::Blit(*source, half);
    // Indices 0 and 3 are the two ends of the first row, and red must still grow along it after
    // shrinking.
    EXPECT_LT(half.DisplayPixels()[0].r, half.DisplayPixels()[3].r);

    Texture2D copy(8, 4);
    // ReadPixels takes its pixels from the active render texture, not from an argument, so the
    // target is made active first. It is cleared afterwards so that the global pointer does not
    // keep naming a local.
    RenderTexture::SetActive(&target);
    copy.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
    RenderTexture::SetActive(nullptr);
    copy.Apply();
    EXPECT_EQ(copy.GetPixels32(), source->GetPixels32());

    {
        RenderTexture temporary(2, 2);
        RenderTexture::SetActive(&temporary);
    }
    EXPECT_EQ(RenderTexture::Active(), nullptr) << "a destroyed target is no longer active";
    target.Release();
    EXPECT_FALSE(target.IsCreated());
}

TEST(ColorUtility, HtmlColourTexts) {
    // Three or four digits are a short form in which each digit is doubled: the 8 in #f008 becomes
    // 0x88 = 136. Four digits therefore include alpha, and #FF00 is yellow with alpha 0, not a
    // cut-off six-digit colour. A text that fails must leave the colour as it was, which is why
    // the loop starts from white.
    struct Case {
        const char* text;
        bool ok;
        Color32 color;
    } cases[] = {
        {"#FF0000", true, {255, 0, 0, 255}},  {"#FF000080", true, {255, 0, 0, 128}}, {"#F00", true, {255, 0, 0, 255}},
        {"#f008", true, {255, 0, 0, 136}},    {"#00ff7f", true, {0, 255, 127, 255}}, {"##FF0000", false, {}},
        {"#red", false, {}},                  {"FF0000", false, {}},                 {"#FF00", true, {255, 255, 0, 0}},
        {"#FF000", false, {}},                {"", false, {}},                       {"#", false, {}},
    };
    for (const auto& c : cases) {
        Color color = Color::White();
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        EXPECT_EQ(Color32::From(color), c.ok ? c.color : Color32(255, 255, 255, 255)) << c.text;
    }
}
