#pragma once
// An entry of the offers module's fixed assortment list; built in code, never decoded.
#include <string>
#include <utility>

#include "data/models/Entry.hpp"

namespace Orvalis::Database::Models {

class Assortment : public Entry {
public:
    int Id = 0;
    std::string NameHr;
    std::string NameEn;

    Assortment() = default;
    Assortment(int id, std::string nameHr, std::string nameEn)
        : Id(id), NameHr(std::move(nameHr)), NameEn(std::move(nameEn)) {}
};

}  // namespace Orvalis::Database::Models
