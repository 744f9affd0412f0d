#pragma once
// The 32 object layers and masks over them (bit n set = layer n included), with the names a
// scene gives its layers. Layers 0, 1, 2, 4 and 5 carry the engine's built-in names.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr std::uint32_t NOTHING = 0;
    static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;

    // The bit of `layer`; 0 for a number outside 0..31.
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < LAYER_COUNT ? std::uint32_t{1} << layer : 0;
    }
    static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }

    // Names a layer (an empty name clears it); layers outside 0..31 are refused with an error.
    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
