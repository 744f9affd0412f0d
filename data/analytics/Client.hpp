#pragma once
// A backend client (the company behind a retailer, a campaign or a message) as "clients/get"
// answers it: a plain record, known to the app only for its name.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

struct Client {
    std::optional<int> Id;
    std::string Name;
    bool IsEnabled = false;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Client::Id), Engine::Field("Name", &Client::Name),
                          Engine::Field("IsEnabled", &Client::IsEnabled)};
    }
};
