#pragma once
// Base of everything a raw image or a sprite can show: a named grid of RGBA8 pixels.
// Rows run bottom-up: the pixel of column x and row y is at index y * Width() + x, and row 0
// is the bottom row of the picture (decoders flip the file's top-down rows on the way in).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Resources.hpp"

namespace Engine {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };

class Texture : public Asset {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Bumped by every upload (Apply, a draw into a render texture); drawers cache by it.
    std::uint64_t Version() const { return version_; }
    // What drawing shows, readable or not (one copy is kept: changes show from the next draw
    // after Apply bumps the version).
    const std::vector<Color32>& DisplayPixels() const { return pixels_; }

protected:
    Texture() = default;
    Texture(int width, int height, TextureFormat format);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::string name_;
    std::uint64_t version_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace Engine
