#pragma once
// The query of a "slidegalleries" request: the gallery type, an optional module type and the
// ids the app has seen already, e.g. type=ModuleOnboarding&moduleType=LoyaltyModule&excludedIds=3,7.
// Types travel as their enumeration names (any case) or numbers; argument names ignore case too.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvalis::DemoBackend {

struct GalleryQuery {
    // The names of the gallery and module types, indexed by their values.
    static constexpr std::array<std::string_view, 7> TYPE_NAMES = {
        "General", "LocationPermission", "CameraPermission", "NotificationPermission",
        "NotificationOnboarding", "InitialOnboarding", "ModuleOnboarding"};
    static constexpr std::array<std::string_view, 6> MODULE_TYPE_NAMES = {
        "PromotionsModule", "WorkingHoursModule", "LoyaltyModule",
        "InvoicesModule", "OffersModule", "CatalogsModule"};

    int type = 0;
    std::optional<int> moduleType;
    std::vector<int> excludedIds;

    // Nothing, with `error` set, when the type is missing or a value does not parse.
    static std::optional<GalleryQuery> Parse(const std::multimap<std::string, std::string>& params, std::string& error);

    static std::optional<int> TypeFromText(std::string_view text);
    static std::optional<int> ModuleTypeFromText(std::string_view text);
};

}  // namespace Orvalis::DemoBackend
