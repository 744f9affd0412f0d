/*
 * Turns a geographic centre and a fractional zoom into tiles, an outline, pins and labels on four
 * child layers, and turns pointer input back into a new centre and zoom. Geometry passes through
 * world units, 0 to 1 on each axis with y growing southward, which LocalOfUnit scales to points
 * about the rectangle's centre with y up. Setters store state and call Changed(); LateUpdate
 * compares revisions and the rectangle with those last drawn and rebuilds what differs. Clicks are
 * answered from drawn_, the pin rectangles of the last drawn frame, so code that frees a marker
 * must also purge it there.
 */
#include "engine/map/MapView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image/Texture.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/map/MapTileSource.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PolylineGraphic.hpp"
#include "engine/ui/RawImageBatch.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/input/Input.hpp"

namespace Engine {

namespace {

// How many zoom levels up a missing tile looks for a loaded one to stretch in its place.
constexpr int FALLBACK_LEVELS = 4;
constexpr float LABEL_HEIGHT = 40;
constexpr float LABEL_PADDING = 12;
// Markers in view above which pins are drawn smaller.
constexpr int DENSE_MARKERS = 256;

// Full-stretch anchors with a zero size delta make the child follow its parent's size. With the
// centre pivot its origin is the middle of the map, which is where the drawing code measures from.
RectTransform* Layer(const char* name, SceneObject* parent) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

}  // namespace

// center_ is declared before centerUnit_, so its default value is already set when it is projected
// here.
MapView::MapView() : centerUnit_(WebMercator::ToUnit(center_)) {}

// Defined here because the header only forward-declares MapTileSource, and unique_ptr needs the
// full type to delete it.
MapView::~MapView() = default;

void MapView::Awake() {
    RectTransform* self = RectTransform::Of(Object());
    if (!self) return;
    Image* background = GetComponent<Image>();
    if (!background) {
        background = Object()->AddComponent<Image>();
        background->SetColor({0.93f, 0.92f, 0.89f, 1});
    }
    background_ = background;
    // Tiles at the border are drawn whole and reach past the rectangle, so they have to be
    // clipped.
    if (!GetComponent<RectMask2D>()) Object()->AddComponent<RectMask2D>();

    // Layers are created from back to front: tiles, outline, pins, labels. They take no raycasts;
    // a pin is found through MarkerAt instead.
    tileLayer_ = Layer("Tiles", Object())->Object()->AddComponent<RawImageBatch>();
    tileLayer_->SetRaycastTarget(false);
    polygonLayer_ = Layer("Polygon", Object())->Object()->AddComponent<PolylineGraphic>();
    polygonLayer_->SetRaycastTarget(false);
    markerLayer_ = Layer("Markers", Object())->Object()->AddComponent<RawImageBatch>();
    markerLayer_->SetRaycastTarget(false);
    labelLayer_ = Layer("Labels", Object());
    // A source made by an earlier SetTileUrlTemplate call is kept.
    if (!tiles_) tiles_ = std::make_unique<MapTileSource>(MapServices::TileUrlTemplate());
}

void MapView::OnDestroy() { tiles_.reset(); }

// The same template keeps the source and its loaded tiles. For a new one Changed() is needed: its
// revision starts at 0, which could equal the revision last drawn and leave the old pictures
// standing.
void MapView::SetTileUrlTemplate(const std::string& urlTemplate) {
    if (tiles_ && tiles_->UrlTemplate() == urlTemplate) return;
    tiles_ = std::make_unique<MapTileSource>(urlTemplate);
    Changed();
}

// Rounds down, so tiles are stretched and not shrunk: zoom 12.7 draws level 12 at about 1.62 times
// its size. At zoom 20 the clamp holds level 19, drawn at twice its size.
int MapView::IntZoom() const { return std::clamp(static_cast<int>(std::floor(zoom_)), 0, MAX_TILE_ZOOM); }

// Latitude is clamped because the Mercator projection runs to infinity at the poles. Longitude
// wraps to -180..180, so 190 becomes -170. centerUnit_ has to be updated together with center_,
// since the drawing reads only the projected one.
void MapView::SetCenter(GeoCoordinate center) {
    center.latitude = std::clamp(center.latitude, -WebMercator::MAX_LATITUDE, WebMercator::MAX_LATITUDE);
    center.longitude = std::remainder(center.longitude, 360.0);
    if (center == center_) return;
    center_ = center;
    centerUnit_ = WebMercator::ToUnit(center_);
    Changed();
}

void MapView::SetZoom(double zoom) {
    // A NaN would pass through clamp unchanged and spoil each later coordinate.
    if (!std::isfinite(zoom)) return;
    zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    // Compared after clamping, so pushing on at a zoom limit causes no redraw.
    if (zoom == zoom_) return;
    zoom_ = zoom;
    Changed();
}

void MapView::SetCenterAndZoom(GeoCoordinate center, double zoom) {
    SetCenter(center);
    SetZoom(zoom);
}

// Each whole zoom level doubles it: 256 at zoom 0, 1,048,576 at zoom 12.
double MapView::Scale() const { return WebMercator::TILE_SIZE * std::exp2(zoom_); }

// The subtraction from the centre is done in double and only the small result becomes float. At
// zoom 20 the world is over 268 million pixels wide, more than a float can count in whole pixels.
Vector2 MapView::LocalOfUnit(TilePoint unit) const {
    double scale = Scale();
    // The nearer copy of the world across the date line.
    double dx = unit.x - centerUnit_.x;
    // With the centre at 0.98 and a point at 0.02, dx is -0.96; subtracting its rounded value -1
    // gives 0.04, just right of the centre.
    dx -= std::round(dx);
    return {static_cast<float>(dx * scale), static_cast<float>(-(unit.y - centerUnit_.y) * scale)};
}

Vector2 MapView::LocalPointOf(GeoCoordinate position) const { return LocalOfUnit(WebMercator::ToUnit(position)); }

// The inverse of LocalOfUnit. A point past the date line wraps round to the other side, while one
// above or below the world gives the edge latitude.
GeoCoordinate MapView::PositionAt(Vector2 localPoint) const {
    double scale = Scale();
    TilePoint unit{centerUnit_.x + localPoint.x / scale, centerUnit_.y - localPoint.y / scale};
    unit.x -= std::floor(unit.x);
    unit.y = std::clamp(unit.y, 0.0, 1.0);
    return WebMercator::FromUnit(unit);
}

// The view owns the marker. The returned pointer stays valid while markers_ grows, because the
// vector moves only the unique_ptrs, and ends with RemoveMarker or RemoveAllMarkers. Ids come from
// one counter shared with the place marker.
MapMarker* MapView::CreateMarker(GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label) {
    markers_.push_back(std::make_unique<MapMarker>(++nextMarkerId_, position, std::move(texture), std::move(label)));
    Changed();
    return markers_.back().get();
}

bool MapView::RemoveMarker(MapMarker* marker) {
    // Compares addresses without reading the marker, so null or another view's marker simply gives
    // false.
    auto it = std::find_if(markers_.begin(), markers_.end(), [&](const auto& m) { return m.get() == marker; });
    if (it == markers_.end()) return false;
    // The drawn list must not point at it past this call.
    std::erase_if(drawn_, [&](const Drawn& d) { return d.marker == marker; });
    markers_.erase(it);
    Changed();
    return true;
}

void MapView::RemoveAllMarkers() {
    if (markers_.empty()) return;
    // The place marker is not in markers_ and survives, so its drawn entry stays clickable.
    std::erase_if(drawn_, [&](const Drawn& d) { return d.marker != placeMarker_.get(); });
    markers_.clear();
    Changed();
}

// Clearing first removes the old marker from drawn_ before it is freed; pointers to it end here.
MapMarker* MapView::SetPlaceMarker(GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label) {
    ClearPlaceMarker();
    placeMarker_ = std::make_unique<MapMarker>(++nextMarkerId_, position, std::move(texture), std::move(label));
    Changed();
    return placeMarker_.get();
}

void MapView::ClearPlaceMarker() {
    if (!placeMarker_) return;
    std::erase_if(drawn_, [&](const Drawn& d) { return d.marker == placeMarker_.get(); });
    placeMarker_.reset();
    Changed();
}

// Points are projected once here, so a redraw only has to scale them. The original coordinates are
// kept beside them for PolygonPoints().
void MapView::SetPolygon(std::vector<GeoCoordinate> points, Color outline, float width) {
    polygon_.clear();
    polygon_.reserve(points.size());
    for (const GeoCoordinate& p : points) polygon_.push_back(WebMercator::ToUnit(p));
    polygonPoints_ = std::move(points);
    polygonColor_ = outline;
    polygonWidth_ = width;
    Changed();
}

void MapView::ClearPolygon() {
    if (polygon_.empty()) return;
    polygon_.clear();
    polygonPoints_.clear();
    Changed();
}

// Runs ahead of LateUpdate, so tiles that became ready and pinch movement are drawn in the same
// frame.
void MapView::Update() {
    if (tiles_) tiles_->Pump();
    UpdatePinch();
}

bool MapView::OnTopAt(Vector2 screenPoint) const {
    EventSystem* events = EventSystem::Current();
    // Without an event system nothing counts as on top, so no pinch can start.
    if (!events) return false;
    SceneObject* top = events->RaycastTop(screenPoint).object.Get();
    return top && top->IsChildOf(Object());
}

bool MapView::CentredLocalPoint(Vector2 screenPoint, Vector2& local) const {
    RectTransform* self = RectTransform::Of(Object());
    if (!self || !self->ScreenPointToLocalPoint(screenPoint, local)) return false;
    Rect rect = self->GetRect();
    // Moves the origin from the rectangle's pivot to its centre, so the result does not depend on
    // where the pivot is.
    local = {local.x - rect.Center().x, local.y - rect.Center().y};
    return true;
}

// Solves LocalOfUnit for the centre. It uses the current Scale(), so a zoom change has to come
// first. Near the poles the clamp wins and the point may not end up exactly at local.
void MapView::PlaceUnitAt(TilePoint unit, Vector2 local) {
    double scale = Scale();
    TilePoint centre{unit.x - local.x / scale, unit.y + local.y / scale};
    centre.x -= std::floor(centre.x);
    centre.y = std::clamp(centre.y, 0.0, 1.0);
    SetCenter(WebMercator::FromUnit(centre));
}

void MapView::UpdatePinch() {
    int touches = Input::TouchCount();
    // Reset only once no finger is left, so lifting two fingers one after the other still counts
    // as the end of a pinch.
    if (touches == 0) pinchedSincePress_ = false;
    if (!zoomable || touches < 2) {
        pinching_ = false;
        return;
    }
    Vector2 a = Input::GetTouchPosition(0), b = Input::GetTouchPosition(1);
    Vector2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    float distance = Vector2::Distance(a, b);
    Vector2 local;
    if (!CentredLocalPoint(middle, local)) return;
    if (!pinching_) {
        // Only fingers that come down on the map itself, not on a window above it.
        if (distance < 1 || !OnTopAt(middle)) return;
        pinching_ = true;
        pinchedSincePress_ = true;
        // Later frames work from these starting values and not from the previous frame, so
        // rounding errors do not pile up during a long pinch.
        pinchStartDistance_ = distance;
        pinchStartZoom_ = zoom_;
        pinchAnchor_ = WebMercator::ToUnit(PositionAt(local));
        return;
    }
    if (distance < 1) return;
    GeoCoordinate before = center_;
    double zoomBefore = zoom_;
    // Doubling the spread adds one zoom level: from 100 to 200 pixels log2 gives +1, from 100 to
    // 50 it gives -1.
    SetZoom(pinchStartZoom_ + std::log2(static_cast<double>(distance) / pinchStartDistance_));
    PlaceUnitAt(pinchAnchor_, local);
    // Fingers that rest without changing anything raise no event.
    if (zoom_ != zoomBefore || !(center_ == before)) OnUserMoved.Raise();
}

void MapView::LateUpdate() { Redraw(); }

// Works in two steps: tiles are rebuilt when a picture arrived or transfers are running, the other
// layers only when the view itself changed. drawnRevision_ starts at 0 and viewRevision_ at 1, so
// the first call draws everything.
void MapView::Redraw() {
    RectTransform* self = RectTransform::Of(Object());
    if (!self || !tileLayer_) return;
    Rect rect = self->GetRect();
    // The visible area in centred coordinates, whatever the pivot of the rectangle.
    Rect view{-rect.width / 2, -rect.height / 2, rect.width, rect.height};
    std::uint64_t tileRevision = tiles_ ? tiles_->Revision() : 0;
    bool sameView = drawnRevision_ == viewRevision_ && view.x == drawnRect_.x && view.y == drawnRect_.y &&
                    view.width == drawnRect_.width && view.height == drawnRect_.height;
    // Tiles are asked for every frame while some are missing, so a pan that stops still fills in.
    if (sameView && tileRevision == drawnTileRevision_ && (!tiles_ || tiles_->TransfersInFlight() == 0)) return;
    DrawTiles(view);
    // Stores the revision read before drawing, so one reached during DrawTiles still shows up as a
    // change next frame.
    drawnTileRevision_ = tileRevision;
    if (sameView) return;
    drawnRevision_ = viewRevision_;
    drawnRect_ = view;
    DrawPolygon();
    DrawMarkers(view);
    DrawLabels();
}

void MapView::DrawTiles(const Rect& view) {
    std::vector<RawImageBatch::Item> items;
    tilesInView_ = 0;
    if (!tiles_) {
        tileLayer_->SetItems(std::move(items));
        return;
    }
    int z = IntZoom();
    double worldTiles = std::exp2(z);
    // Size of one tile on screen: 256 at a whole zoom up to level 19, about 362 at zoom 12.5.
    double tilePixels = Scale() / worldTiles;
    // Tile coordinates of the view's corners.
    double left = centerUnit_.x * worldTiles + view.x / tilePixels;
    // At zoom 2 the world is 4 tiles wide, so a centre of 0.5 is tile coordinate 2. A view 800
    // wide reaches 400 / 256 = 1.5625 tiles to each side, from 0.4375 to 3.5625, which is columns
    // 0 to 3.
    double right = centerUnit_.x * worldTiles + view.XMax() / tilePixels;
    double top = centerUnit_.y * worldTiles - view.YMax() / tilePixels;
    double bottom = centerUnit_.y * worldTiles - view.y / tilePixels;
    int n = static_cast<int>(worldTiles);
    // Rows stop at the world's top and bottom. Columns are left unclamped because the map repeats
    // eastward and westward.
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(n - 1, static_cast<int>(std::floor(bottom)));
    int x0 = static_cast<int>(std::floor(left));
    int x1 = static_cast<int>(std::floor(right));
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            // C++ gives a negative remainder for a negative tx: with n = 4, column -1 gives -1,
            // then 3 after adding n. The position below still uses the unwrapped tx.
            int wrapped = ((tx % n) + n) % n;
            // Whole-pixel edges, so neighbouring tiles meet without a seam.
            float xMin = std::round(static_cast<float>((tx - centerUnit_.x * worldTiles) * tilePixels));
            float xMax = std::round(static_cast<float>((tx + 1 - centerUnit_.x * worldTiles) * tilePixels));
            float yMax = std::round(static_cast<float>(-(ty - centerUnit_.y * worldTiles) * tilePixels));
            float yMin = std::round(static_cast<float>(-(ty + 1 - centerUnit_.y * worldTiles) * tilePixels));
            RawImageBatch::Item item;
            // The size is the difference of two rounded edges, so tiles of one row may differ by a
            // pixel in width.
            item.rect = {xMin, yMin, xMax - xMin, yMax - yMin};
            // Counts tile places, including those that end up with no picture.
            ++tilesInView_;
            // Get also renews the request. A tile left out here counts as no longer wanted and its
            // queued load is dropped.
            if (auto texture = tiles_->Get(z, wrapped, ty)) {
                item.texture = std::move(texture);
                items.push_back(std::move(item));
                continue;
            }
            // A coarser tile that is loaded stands in, the part of it that covers this one.
            for (int up = 1; up <= FALLBACK_LEVELS && z - up >= 0; ++up) {
                // Goes from the nearest level upward, so the sharpest loaded parent wins. For tile
                // 12/2201/1463 and up = 2 the factor is 4 and the parent is 10/550/365. The
                // remainders 1 and 3 give u = 0.25 and v = 0.75, and the flip makes the uv bottom
                // 1 - 0.75 - 0.25 = 0, the parent's lowest quarter.
                int factor = 1 << up;
                auto parent = tiles_->Peek(z - up, wrapped / factor, ty / factor);
                if (!parent) continue;
                float part = 1.f / factor;
                float u = static_cast<float>(wrapped % factor) * part;
                float v = static_cast<float>(ty % factor) * part;
                // uv runs bottom-up, tiles top-down.
                item.uv = {u, 1 - v - part, part, part};
                item.texture = std::move(parent);
                items.push_back(std::move(item));
                break;
            }
        }
    }
    tileLayer_->SetItems(std::move(items));
}

// The pin stands on its position: the point is the middle of the bottom edge. At height 72 a 48 by
// 96 picture becomes 36 wide; without a picture the rectangle is a square.
Rect MapView::PinRect(const MapMarker& marker, float scale) const {
    Vector2 p = LocalOfUnit(marker.unit_);
    float height = std::round(markerHeight * scale);
    float width = height;
    if (marker.texture_ && marker.texture_->Height() > 0)
        width = std::max(1.f, std::round(height * static_cast<float>(marker.texture_->Width()) /
                                          static_cast<float>(marker.texture_->Height())));
    return {std::round(p.x - width / 2), std::round(p.y), width, height};
}

void MapView::DrawMarkers(const Rect& view) {
    drawn_.clear();
    // A crowded view draws its pins smaller, down to half their size: they stay apart a
    // little longer, and a screen of thousands of them still draws within a frame.
    int inView = 0;
    // Counted at full size, so the scale does not depend on its own result. The place marker is
    // not counted.
    for (const auto& marker : markers_) inView += Overlaps(PinRect(*marker, 1), view);
    // The square root keeps the total pin area about constant: 400 pins give sqrt(256 / 400) =
    // 0.8, and from 1024 pins on the scale stays at 0.5.
    float scale = inView > DENSE_MARKERS ? std::max(0.5f, std::sqrt(static_cast<float>(DENSE_MARKERS) / inView)) : 1.f;
    std::vector<RawImageBatch::Item> items;
    items.reserve(inView + 1);
    auto add = [&](MapMarker* marker) {
        Rect pin = PinRect(*marker, marker == placeMarker_.get() ? 1.f : scale);
        if (!Overlaps(pin, view)) return;
        // Added before the picture is checked, so a marker without a texture can still be clicked
        // and labelled.
        drawn_.push_back({marker, pin});
        if (!marker->texture_) return;
        RawImageBatch::Item item;
        item.texture = PinPicture(marker->texture_, static_cast<int>(pin.width), static_cast<int>(pin.height));
        item.rect = pin;
        items.push_back(std::move(item));
    };
    // Flags are cleared, PinPicture sets those it serves, and the rest are erased below. Without
    // this, sizes from earlier scales would pile up.
    for (auto& [key, pin] : scaledPins_) pin.used = false;
    for (const auto& marker : markers_) add(marker.get());
    // Added last, so it is drawn over the other pins and MarkerAt, which searches backwards, finds
    // it first.
    if (placeMarker_) add(placeMarker_.get());
    std::erase_if(scaledPins_, [](const auto& entry) { return !entry.second.used; });
    markerLayer_->SetItems(std::move(items));
}

std::shared_ptr<Texture> MapView::PinPicture(const std::shared_ptr<Texture>& texture, int width, int height) {
    // A picture already at the drawn size is used as it is and gets no cache entry.
    if (width <= 0 || height <= 0 || (texture->Width() == width && texture->Height() == height)) return texture;
    const std::vector<Color32>& pixels = texture->DisplayPixels();
    int sw = texture->Width(), sh = texture->Height();
    if (sw <= 0 || sh <= 0 || pixels.size() != static_cast<std::size_t>(sw) * sh) return texture;
    ScaledPin& entry = scaledPins_[{texture.get(), width, height}];
    entry.used = true;
    // The key holds a raw address, which a new texture may reuse after the old one is freed;
    // locking the weak pointer tells them apart. The version catches pixels changed in the same
    // texture.
    if (entry.picture && entry.source.lock() == texture && entry.version == texture->Version()) return entry.picture;
    // Each target pixel averages the source pixels it covers (premultiplied, so edges stay clean).
    auto scaled = std::make_shared<Texture2D>(width, height);
    std::vector<Color32> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Shrinking 100 rows to 72, target row 2 covers source rows 2 and 3. When enlarging, the
        // range would often be empty; the maximum makes it at least one row, so count below is
        // never zero.
        int y0 = y * sh / height, y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * sw / width, x1 = std::max(x0 + 1, (x + 1) * sw / width);
            double r = 0, g = 0, b = 0, a = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const Color32& c = pixels[static_cast<std::size_t>(yy) * sw + xx];
                    double alpha = c.a / 255.0;
                    r += c.r * alpha;
                    g += c.g * alpha;
                    b += c.b * alpha;
                    a += alpha;
                }
            int count = (y1 - y0) * (x1 - x0);
            // Dividing by the summed alpha undoes the weighting. One opaque red and one clear
            // black pixel give full red at alpha 128, where a plain average would darken the edge.
            auto channel = [&](double v) { return static_cast<std::uint8_t>(std::clamp(a > 0 ? v / a : 0.0, 0.0, 255.0) + 0.5); };
            out[static_cast<std::size_t>(y) * width + x] =
                Color32(channel(r), channel(g), channel(b), static_cast<std::uint8_t>(std::clamp(a / count * 255.0, 0.0, 255.0) + 0.5));
        }
    }
    scaled->SetPixels32(out);
    scaled->Apply();
    // Replaces the whole entry, so used is set again; otherwise DrawMarkers would drop the picture
    // just made. The source is held weakly, so the cache does not keep it alive.
    entry = {texture, texture->Version(), scaled, true};
    return scaled;
}

void MapView::DrawPolygon() {
    // The empty list also wipes an outline drawn earlier, which is how ClearPolygon takes effect
    // on screen.
    if (polygon_.size() < 2) {
        polygonLayer_->SetPoints({});
        return;
    }
    std::vector<Vector2> points;
    points.reserve(polygon_.size());
    for (const TilePoint& p : polygon_) points.push_back(LocalOfUnit(p));
    polygonLayer_->SetColor(polygonColor_);
    polygonLayer_->SetLineWidth(polygonWidth_);
    polygonLayer_->SetClosed(true);
    polygonLayer_->SetPoints(std::move(points));
}

// Labels form a pool that grows on demand and is reused from redraw to redraw. Growth can move the
// vector's elements, so a returned reference is good only until the next call that adds one.
MapView::Label& MapView::LabelAt(int index) {
    while (static_cast<int>(labels_.size()) <= index) {
        RectTransform* root = RectTransform::Create("Label", labelLayer_->Object());
        root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The pivot is the middle of the top edge, so the plate hangs down from its anchored
        // position.
        root->SetPivot({0.5f, 1});
        auto* plate = root->Object()->AddComponent<Image>();
        plate->SetColor({1, 1, 1, 0.9f});
        plate->SetRaycastTarget(false);
        RectTransform* textRect = Layer("Text", root->Object());
        auto* text = textRect->Object()->AddComponent<Text>();
        text->SetFontSize(24);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor({0.15f, 0.15f, 0.15f, 1});
        text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
        text->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
        text->SetRaycastTarget(false);
        labels_.push_back({root, text});
    }
    return labels_[index];
}

// Has to run after DrawMarkers, whose drawn_ it reads. The limit counts all pins in view, labelled
// or not: with maxLabels 24, a 25th pin hides each label but the place marker's.
void MapView::DrawLabels() {
    std::vector<const Drawn*> shown;
    bool all = static_cast<int>(drawn_.size()) <= maxLabels;
    for (const Drawn& d : drawn_)
        if (!d.marker->label_.empty() && (all || d.marker == placeMarker_.get())) shown.push_back(&d);
    labelsShown_ = static_cast<int>(shown.size());
    for (int i = 0; i < labelsShown_; ++i) {
        Label& label = LabelAt(i);
        if (!label.root || !label.text) continue;
        const Drawn& d = *shown[i];
        if (label.text->GetText() != d.marker->label_) label.text->SetText(d.marker->label_);
        float lines = 1;
        for (char c : d.marker->label_) lines += c == '\n';
        // Measured after the text is set, since the plate is sized to the new words.
        float width = label.text->PreferredWidth() + 2 * LABEL_PADDING;
        // Each line adds 30 to the padding of 12: one line gives 42, two give 72.
        label.root->SetSizeDelta({width, LABEL_HEIGHT * lines * 0.75f + LABEL_PADDING});
        // Under the pin's point.
        label.root->SetAnchoredPosition({d.rect.x + d.rect.width / 2, d.rect.y - 4});
        if (!label.root->Object()->ActiveSelf()) label.root->Object()->SetActive(true);
    }
    // Labels left over from a fuller view are hidden and kept for later use.
    for (std::size_t i = labelsShown_; i < labels_.size(); ++i)
        if (labels_[i].root && labels_[i].root->Object()->ActiveSelf()) labels_[i].root->Object()->SetActive(false);
}

// Takes a point measured from the rectangle's centre, like the stored rectangles. Later entries
// lie on top, hence the backward search.
MapMarker* MapView::MarkerAt(Vector2 localPoint) const {
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
        if (it->rect.Contains(localPoint)) return it->marker;
    return nullptr;
}

void MapView::OnBeginDrag(PointerEventData& eventData) {
    if (draggable) eventData.Use();
}

void MapView::OnDrag(PointerEventData& eventData) {
    // Two fingers move the map through the pinch; the first finger's drag would pull it too.
    if (!draggable || pinching_) return;
    RectTransform* self = RectTransform::Of(Object());
    Vector2 now, before;
    // Both ends of the movement are converted, so it is measured in the map's own units; the pivot
    // offset cancels out in the difference.
    if (!self || !self->ScreenPointToLocalPoint(eventData.position, now) ||
        !self->ScreenPointToLocalPoint({eventData.position.x - eventData.delta.x, eventData.position.y - eventData.delta.y},
                                       before))
        return;
    double scale = Scale();
    // The centre moves against the finger. At zoom 2 the world is 1024 wide, so a drag of 256 to
    // the right moves the centre a quarter of the world west.
    TilePoint unit{centerUnit_.x - (now.x - before.x) / scale, centerUnit_.y + (now.y - before.y) / scale};
    unit.x -= std::floor(unit.x);
    unit.y = std::clamp(unit.y, 0.0, 1.0);
    SetCenter(WebMercator::FromUnit(unit));
    OnUserMoved.Raise();
}

// Nothing to finish: OnDrag has already applied each movement.
void MapView::OnEndDrag(PointerEventData& /*eventData*/) {}

void MapView::OnScroll(PointerEventData& eventData) {
    if (!zoomable || eventData.scrollDelta.y == 0) return;
    RectTransform* self = RectTransform::Of(Object());
    Vector2 local;
    if (!self || !CentredLocalPoint(eventData.position, local)) return;
    // Has to be read before SetZoom, because PositionAt depends on the current scale.
    TilePoint under = WebMercator::ToUnit(PositionAt(local));
    SetZoom(zoom_ + WHEEL_ZOOM_STEP * eventData.scrollDelta.y);
    // Keep the point under the pointer where it was.
    PlaceUnitAt(under, local);
    eventData.Use();
    OnUserMoved.Raise();
}

void MapView::OnPointerClick(PointerEventData& eventData) {
    if (pinchedSincePress_) return;
    RectTransform* self = RectTransform::Of(Object());
    Vector2 local;
    if (!self || !self->ScreenPointToLocalPoint(eventData.position, local)) return;
    Rect rect = self->GetRect();
    // Click points are relative to the pivot, while the drawn rectangles are relative to the
    // centre.
    MapMarker* marker = MarkerAt({local.x - rect.Center().x, local.y - rect.Center().y});
    if (!marker) return;
    marker->OnClick.Raise(marker);
}

}  // namespace Engine
