#pragma once
// The body of a personal-details save: the shown name and, only when a new picture was
// chosen, the whole PNG file (one Base64 text on the wire, null otherwise).
#include <optional>
#include <string>
#include <tuple>

#include "account/records/Base64Bytes.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct PersonalDetailsRequestData {
    std::optional<std::string> DisplayName;
    std::optional<Base64Bytes> ProfileImageBytes;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("DisplayName", &PersonalDetailsRequestData::DisplayName),
                          Engine::Field("ProfileImageBytes", &PersonalDetailsRequestData::ProfileImageBytes)};
    }
};

}  // namespace Orvalis::ApplicationManagement
