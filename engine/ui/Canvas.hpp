#pragma once
// A surface that UI graphics draw on. A root canvas (no canvas above it) covers the screen;
// a nested canvas draws as part of its parent's unless it overrides sorting, in which case it
// sorts among the root canvases by its own sorting order.
//
// Drawing order: the sorting canvases (root canvases and nested ones that override sorting)
// from the lowest sorting order up, equal orders in hierarchy order; inside each, graphics in
// hierarchy order (parents before children, siblings by index), leaving out the contents of
// nested sorting canvases. A disabled canvas hides everything under it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace Engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    // Stored in 16 bits as the engine does: values outside -32768..32767 are clamped.
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);

    // A root canvas's scale factor maps canvas units to pixels; nested canvases use their root's.
    float ScaleFactor() const;
    // Values at or below zero are refused (kept unchanged).
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The canvas whose sorting this one draws under: itself when root or overriding, else its parent's.
    Canvas* SortingCanvas() const;
    bool IsSortingCanvas() const { return IsRootCanvas() || overrideSorting_; }
    // The sorting order that places this canvas (its sorting canvas's).
    int EffectiveSortingOrder() const;
    // Enabled, active, and every canvas above it enabled too.
    bool IsVisible() const;

    RectTransform* GetRectTransform() const;

    // Every visible sorting canvas of the running scene, bottom (drawn first) to top.
    static std::vector<Canvas*> SortingCanvasesInDrawOrder();
    // Graphics drawn by this sorting canvas, first drawn first (active and enabled only).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Every drawn graphic of the scene, first drawn first.
    static std::vector<Graphic*> AllGraphicsInDrawOrder();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::int16_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

}  // namespace Engine
