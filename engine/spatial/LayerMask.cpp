/*
 * Keeps one table of layer names for the whole process and resolves names to layer numbers and
 * masks by searching it in order.
 */
#include "engine/spatial/LayerMask.hpp"

#include <array>

#include "engine/core/Log.hpp"

namespace Engine {

namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    // Built on the first call, so the built-in names are in place before any lookup or renaming.
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is outside 0.." + std::to_string(LAYER_COUNT - 1) + ".");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0. With the built-in names, "Water" and "UI"
    // give 16 | 32 = 48.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace Engine
