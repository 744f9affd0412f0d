/*
 * Builds the store map's object tree and registers it as a screen resource. The map view and the
 * location service are made first, because the map component on the root is then given references
 * to both. The two marker pictures are drawn in code, pixel by pixel, each time the resource is
 * built.
 */
#include "modules/working_hours/screens/WorkingHoursMapScreen.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/map/MapView.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"

namespace Orvalis::WorkingHours {

namespace {

// A map pin: a round head over a point, with a white dot, in `colour`; 48 x 72 pixels.
std::shared_ptr<Engine::Texture2D> Pin(Engine::Color32 colour) {
    const int w = 48, h = 72;
    auto texture = std::make_shared<Engine::Texture2D>(w, h);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(w) * h, Engine::Color32(0, 0, 0, 0));
    // The head's centre is at (24, 48) with a radius of 22, counted from the bottom row, which
    // leaves a clear margin of 2 at the top and sides.
    const float cx = w / 2.f, cy = h - w / 2.f, radius = w / 2.f - 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = std::hypot(px - cx, py - cy);
            // The point: a triangle from the head's sides down to the bottom centre.
            bool inPoint = py < cy && std::fabs(px - cx) < radius * (py / cy);
            Engine::Color32& out = pixels[static_cast<std::size_t>(y) * w + x];
            // Tested first, since the dot (radius 8.36) lies inside the head and would otherwise
            // be painted over with `colour`.
            if (d < radius * 0.38f) out = Engine::Color32(255, 255, 255, 255);
            else if (d < radius || inPoint) out = colour;
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

Engine::SceneObject* BuildStoreMap(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* root = Engine::RectTransform::Create("StoreMap", parent);
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({0, 0});
    auto* viewRect = Engine::RectTransform::Create("MapView", root->Object());
    viewRect->SetAnchors({0, 0}, {1, 1});
    viewRect->SetSizeDelta({0, 0});
    auto* view = viewRect->Object()->AddComponent<Engine::MapView>();
    // Latitude comes first here, while WorkingHoursMap keeps its own positions with longitude as
    // x.
    view->SetCenterAndZoom({UI::Views::WorkingHours::WorkingHoursMap::FALLBACK_LATITUDE,
                            UI::Views::WorkingHours::WorkingHoursMap::FALLBACK_LONGITUDE},
                           12);
    auto* location = Engine::SceneObject::Create("LocationService", root->Object())->AddComponent<Engine::LocationService>();
    auto* map = root->Object()->AddComponent<UI::Views::WorkingHours::WorkingHoursMap>();
    map->googleApiKey = Engine::MapServices::GeocoderKey();
    map->maps = view;
    map->locationService = location;
    map->tempMarkerTexture = Pin({33, 110, 220, 255});
    map->defaultPinTexture = Pin({120, 120, 120, 255});
    return root->Object();
}

}  // namespace

void RegisterWorkingHoursMapScreen() { Engine::Resources::RegisterScreen(WORKING_HOURS_MAP, BuildStoreMap); }

}  // namespace Orvalis::WorkingHours
