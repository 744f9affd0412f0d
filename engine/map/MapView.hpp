#pragma once
// A slippy map on a rect transform: 256-pixel Web Mercator tiles at a fractional zoom, one
// outline polygon, markers with a picture, a label and a tap, and one place marker above them.
// Dragging pans, the wheel zooms about the pointer, and two fingers pinch: the zoom follows
// their spread and the place between them stays under them. Only what is in view is drawn: tiles
// come from a MapTileSource (missing ones show a coarser loaded tile scaled up, else the
// background), markers are drawn as one batch (smaller while the view is crowded), and labels
// only while few markers are in view.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/map/MapMarker.hpp"
#include "engine/map/WebMercator.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {

class Image;
class MapTileSource;
class PolylineGraphic;
class RawImageBatch;
class RectTransform;
class Text;
class Texture;

class MapView : public Component,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IScrollHandler,
                public IPointerClickHandler {
public:
    static constexpr double MIN_ZOOM = 2;
    static constexpr double MAX_ZOOM = 20;
    static constexpr int MAX_TILE_ZOOM = 19;
    // Zoom steps of one wheel notch.
    static constexpr double WHEEL_ZOOM_STEP = 0.5;

    // Set on the resource.
    float markerHeight = 72;       // a pin's drawn height; its width keeps the picture's shape
    int maxLabels = 24;            // labels are shown while at most this many markers are in view
    bool draggable = true;
    bool zoomable = true;

    MapView();
    ~MapView() override;

    // The tiles' "{z}/{x}/{y}" address; by default the one MapServices names. Empty: no tiles.
    void SetTileUrlTemplate(const std::string& urlTemplate);
    MapTileSource* TileSource() const { return tiles_.get(); }

    GeoCoordinate Center() const { return center_; }
    double Zoom() const { return zoom_; }
    // The zoom of the tiles drawn: the whole part of Zoom().
    int IntZoom() const;
    void SetCenter(GeoCoordinate center);
    void SetZoom(double zoom);
    void SetCenterAndZoom(GeoCoordinate center, double zoom);

    // A position as a point of the view's rectangle (local units, origin at its centre, y up).
    Vector2 LocalPointOf(GeoCoordinate position) const;
    GeoCoordinate PositionAt(Vector2 localPoint) const;

    MapMarker* CreateMarker(GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label);
    // Removes and disposes the marker; false when it is not one of this view's.
    bool RemoveMarker(MapMarker* marker);
    void RemoveAllMarkers();
    std::size_t MarkerCount() const { return markers_.size(); }
    const std::vector<std::unique_ptr<MapMarker>>& Markers() const { return markers_; }

    // The one place marker, drawn above the others; a new one replaces the old.
    MapMarker* SetPlaceMarker(GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label);
    void ClearPlaceMarker();
    MapMarker* PlaceMarker() const { return placeMarker_.get(); }

    // The one polygon: its outline through the points, closed.
    void SetPolygon(std::vector<GeoCoordinate> points, Color outline, float width);
    void ClearPolygon();
    bool HasPolygon() const { return !polygon_.empty(); }
    const std::vector<GeoCoordinate>& PolygonPoints() const { return polygonPoints_; }

    // What the last drawn frame showed.
    int MarkersInView() const { return static_cast<int>(drawn_.size()); }
    // Two fingers that went down on the map are zooming it.
    bool Pinching() const { return pinching_; }
    int TilesInView() const { return tilesInView_; }
    int LabelsShown() const { return labelsShown_; }
    // The marker whose picture is topmost at a local point, or null.
    MapMarker* MarkerAt(Vector2 localPoint) const;

    // The user moved or zoomed the map.
    Event<> OnUserMoved;

    // Component
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // IBeginDragHandler, IDragHandler, IEndDragHandler
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    // IScrollHandler
    void OnScroll(PointerEventData& eventData) override;
    // IPointerClickHandler
    void OnPointerClick(PointerEventData& eventData) override;

private:
    struct Drawn {
        MapMarker* marker;
        Rect rect;
    };
    struct Label {
        Ref<RectTransform> root;
        Ref<Text> text;
    };

    double Scale() const;  // pixels of the zoom-0 world at the current zoom
    Vector2 LocalOfUnit(TilePoint unit) const;
    void Changed() { ++viewRevision_; }
    void UpdatePinch();
    // Whether the topmost UI object at a screen point is this map or part of it.
    bool OnTopAt(Vector2 screenPoint) const;
    // A screen point as a point from the rectangle's centre, as the drawing uses them.
    bool CentredLocalPoint(Vector2 screenPoint, Vector2& local) const;
    // Centres the map so that a zoom-0 world point lies at a centred local point.
    void PlaceUnitAt(TilePoint unit, Vector2 local);
    void Redraw();
    void DrawTiles(const Rect& view);
    void DrawMarkers(const Rect& view);
    void DrawPolygon();
    void DrawLabels();
    Rect PinRect(const MapMarker& marker, float scale) const;
    Label& LabelAt(int index);
    // The pin picture resampled to the drawn size, made once per texture version and size.
    std::shared_ptr<Texture> PinPicture(const std::shared_ptr<Texture>& texture, int width, int height);

    std::unique_ptr<MapTileSource> tiles_;
    GeoCoordinate center_{45.815, 15.9819};
    TilePoint centerUnit_;
    double zoom_ = 12;
    std::vector<std::unique_ptr<MapMarker>> markers_;
    std::unique_ptr<MapMarker> placeMarker_;
    std::uint64_t nextMarkerId_ = 0;
    std::vector<TilePoint> polygon_;
    std::vector<GeoCoordinate> polygonPoints_;
    Color polygonColor_;
    float polygonWidth_ = 1;

    Ref<Image> background_;
    Ref<RawImageBatch> tileLayer_;
    Ref<PolylineGraphic> polygonLayer_;
    Ref<RawImageBatch> markerLayer_;
    Ref<RectTransform> labelLayer_;
    std::vector<Label> labels_;
    struct ScaledPin {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        std::shared_ptr<Texture> picture;
        bool used = false;
    };
    std::map<std::tuple<const Texture*, int, int>, ScaledPin> scaledPins_;

    std::vector<Drawn> drawn_;
    int tilesInView_ = 0;
    int labelsShown_ = 0;
    std::uint64_t viewRevision_ = 1;
    std::uint64_t drawnRevision_ = 0;
    std::uint64_t drawnTileRevision_ = 0;
    Rect drawnRect_;

    bool pinching_ = false;
    // A pinch happened since the fingers went down: lifting them is no tap on a pin.
    bool pinchedSincePress_ = false;
    float pinchStartDistance_ = 0;
    double pinchStartZoom_ = 0;
    TilePoint pinchAnchor_;
};

}  // namespace Engine
