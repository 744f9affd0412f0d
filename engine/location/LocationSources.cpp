/*
 * Keeps the source choice in per-player state and makes a new source on each Create, so a changed
 * setting reaches only services that start later.
 */
#include "engine/location/LocationSources.hpp"

#include "engine/core/Log.hpp"
#include "engine/device/PerPlayer.hpp"
#include "engine/location/GeoClueLocationSource.hpp"

namespace Engine {

namespace {

struct State {
    std::optional<GeoCoordinate> fixed;
    LocationSources::Factory override;
};

// Built on first use, so it does not depend on the order in which other files' statics are
// initialised.
PerPlayer<State>& Current() {
    static PerPlayer<State> state;
    return state;
}

}  // namespace

void LocationSources::SetFixedPosition(std::optional<GeoCoordinate> position) { Current().Get().fixed = position; }

std::optional<GeoCoordinate> LocationSources::FixedPosition() { return Current().Get().fixed; }

void LocationSources::SetOverride(Factory factory) { Current().Get().override = std::move(factory); }

std::unique_ptr<LocationSource> LocationSources::Create() {
    State& state = Current().Get();
    // The override's answer is final: a null from it does not fall through to the sources below.
    if (state.override) return state.override();
    if (state.fixed) return std::make_unique<FixedLocationSource>(*state.fixed);
    if (auto geoClue = GeoClueLocationSource::Create("orvalis")) return geoClue;
    Log::Info("Location: no location source on this device");
    return nullptr;
}

}  // namespace Engine
