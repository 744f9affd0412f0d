/*
 * Polls the source until the first position arrives, and after that only while updates are
 * allowed.
 */
#include "engine/location/LocationService.hpp"

#include "engine/device/Permissions.hpp"
#include "engine/location/LocationSources.hpp"

namespace Engine {

void LocationService::Start() {
    if (!Permissions::HasUserAuthorizedPermission(PERMISSION)) return;
    source_ = LocationSources::Create();
}

void LocationService::Update() {
    if (!source_ || (initialized_ && !updatePosition_)) return;
    std::optional<GeoCoordinate> position = source_->Poll();
    if (!position) return;
    if (initialized_) {
        // Compares exactly, so the event is raised only when a coordinate differs.
        if (*position == position_) return;
        position_ = *position;
        OnPositionChanged.Raise();
        return;
    }
    // Both fields are set before the event, so its handlers already see the initialised state and
    // the position.
    position_ = *position;
    initialized_ = true;
    OnInitialized.Raise();
}

void LocationService::OnDestroy() { source_.reset(); }

}  // namespace Engine
