#pragma once
// The canvas half of the renderer: collects the drawn graphics of the running scene as draw
// operations (sorting canvases bottom up, graphics in hierarchy order, canvas groups whose
// alpha is below one as layers around their contents) and paints rectangles, images, raw
// images and texts with cairo and pango.
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

typedef struct _cairo cairo_t;

namespace Engine {

class Graphic;
class PolylineGraphic;
class RawImageBatch;
class SurfaceCache;

class CanvasPainter {
public:
    // `screenSize` is the UI screen in pixels, `deviceSize` the picture being drawn.
    static void Collect(DrawList& list, Vector2 screenSize, Vector2 deviceSize);
    // Paints one Rect, Image, RawImage or Text operation.
    static void Paint(cairo_t* cr, const DrawOp& op, SurfaceCache& cache);

private:
    struct Walk;
    // `clip` is the device rectangle the masks above the graphic leave, if any.
    static void AddGraphic(DrawList& list, Graphic& graphic, const std::optional<Rect>& clip, Vector2 screenSize,
                           Vector2 deviceScale);
    static void AddBatch(DrawList& list, RawImageBatch& batch, Color tint, const std::optional<Rect>& clip,
                         Vector2 screenSize, Vector2 deviceScale);
    static void AddPolyline(DrawList& list, PolylineGraphic& line, Color tint, const std::optional<Rect>& clip,
                            Vector2 screenSize, Vector2 deviceScale);
};

}  // namespace Engine
