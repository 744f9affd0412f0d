#pragma once
// A public holiday of the working-hours data. Found by its exact Date (day and time of day).
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Database::Models {

class Holiday : public Entry {
public:
    int Id = 0;
    std::string NameHr;
    std::string NameEn;
    Engine::DateTime Date = Engine::DateTime::MinValue();

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Holiday::Id), Engine::Field("NameHr", &Holiday::NameHr),
                          Engine::Field("NameEn", &Holiday::NameEn), Engine::Field("Date", &Holiday::Date)};
    }
};

}  // namespace Orvalis::Database::Models
