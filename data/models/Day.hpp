#pragma once
// A weekday of the backend client's week table with its Croatian and English short names.
#include <string>

#include "data/models/Entry.hpp"
#include "engine/json/DateTime.hpp"

namespace Orvalis::Database::Models {

class Day : public Entry {
public:
    Day() = default;
    // Makes a day with empty names.
    explicit Day(int id);
    // The id and the full names are not kept.
    Day(int id, Engine::DayOfWeek dayOfWeek, std::string nameHR, std::string shortNameHR, std::string nameEN,
        std::string shortNameEN);

    Engine::DayOfWeek DayOfWeek() const { return dayOfWeek_; }
    const std::string& ShortNameHr() const { return shortNameHr_; }
    const std::string& ShortNameEn() const { return shortNameEn_; }
    // In the current language, read each time.
    const std::string& ShortName() const;

private:
    Engine::DayOfWeek dayOfWeek_ = Engine::DayOfWeek::Sunday;
    std::string shortNameHr_;
    std::string shortNameEn_;
};

}  // namespace Orvalis::Database::Models
