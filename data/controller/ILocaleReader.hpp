#pragma once
// The language the data layer speaks: the backend client's "X-Language" and the records'
// short names follow it. The data layer sits below the localisation controller, which serves
// this while it lives; without it the data layer speaks Croatian.
#include "engine/core/Service.hpp"

namespace Orvalis::Database::Controller {

class ILocaleReader {
public:
    virtual ~ILocaleReader() = default;
    virtual bool IsEnglish() const = 0;

    // What the live reader answers, asked on every call; false without one.
    static bool EnglishNow() {
        ILocaleReader* reader = Engine::Service<ILocaleReader>::Get();
        return reader && reader->IsEnglish();
    }
};

}  // namespace Orvalis::Database::Controller
