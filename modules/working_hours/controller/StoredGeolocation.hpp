#pragma once
// The device's last known position as the store requests carry it: the stored latitude, ","
// and the stored longitude, or none while either is missing.
#include <optional>
#include <string>

#include "engine/core/Prefs.hpp"

namespace Orvalis::UI::Views::WorkingHours {

inline std::optional<std::string> StoredGeolocation() {
    if (!Engine::Prefs::HasKey("Geolocation_Lat") || !Engine::Prefs::HasKey("Geolocation_Lon")) return std::nullopt;
    return Engine::Prefs::GetString("Geolocation_Lat") + "," + Engine::Prefs::GetString("Geolocation_Lon");
}

}  // namespace Orvalis::UI::Views::WorkingHours
