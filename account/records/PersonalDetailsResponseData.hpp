#pragma once
// The answer of a personal-details save: a message for the user, the name as stored and the
// content path of a new picture (empty keeps the old one).
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct PersonalDetailsResponseData {
    std::optional<std::string> Message;
    std::optional<std::string> DisplayName;
    std::optional<std::string> ProfileImagePath;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Message", &PersonalDetailsResponseData::Message),
                          Engine::Field("DisplayName", &PersonalDetailsResponseData::DisplayName),
                          Engine::Field("ProfileImagePath", &PersonalDetailsResponseData::ProfileImagePath)};
    }
};

}  // namespace Orvalis::ApplicationManagement
