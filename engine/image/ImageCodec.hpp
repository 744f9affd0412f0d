#pragma once
// PNG and JPEG to and from RGBA8 pixel grids (rows bottom-up, as textures keep them).
// Decoders never crash on bad data: the libraries' error exits are caught and turned into
// an error text; a JPEG that ends early counts as broken, not as a grey-filled picture.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

class ImageCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<Color32> pixels;
    };

    // Largest picture accepted, in pixels; bigger ones are refused before any allocation.
    static constexpr long long MAX_PIXELS = 64LL * 1024 * 1024;

    static bool IsPng(std::span<const std::uint8_t> bytes);
    static bool IsJpeg(std::span<const std::uint8_t> bytes);
    static bool Decode(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
    static bool DecodePng(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
    static bool DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
    // `withAlpha` false writes RGB. Empty on failure.
    static std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<Color32>& pixels, bool withAlpha);
    // Straight (not premultiplied) RGBA rows, top row first, `stride` bytes apart; `fast`
    // trades file size for speed (screenshots). Empty on failure.
    static std::vector<std::uint8_t> EncodePngRows(int width, int height, const std::uint8_t* rgba, int stride, bool fast);
    // `quality` 1..100 (clamped); alpha is dropped.
    static std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<Color32>& pixels, int quality);
};

}  // namespace Engine
