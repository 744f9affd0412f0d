#pragma once
// Finds one code of any symbology zxing-cpp knows in a picture and gives its text and
// format. Pure and thread-safe: the live scanner calls it on worker threads.
#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/device/codes/CodeFormat.hpp"

namespace Engine {

class Texture;

struct DecodedCode {
    std::string text;  // UTF-8
    CodeFormat format = CodeFormat::None;
    bool operator==(const DecodedCode&) const = default;
};

class CodeReader {
public:
    // `pixels` are Width x Height RGBA values with rows bottom-up, as textures keep them.
    // Rotated and upside-down codes are found as well.
    static std::optional<DecodedCode> Read(int width, int height, const Color32* pixels);
    static std::optional<DecodedCode> Read(const Texture& picture);
};

}  // namespace Engine
