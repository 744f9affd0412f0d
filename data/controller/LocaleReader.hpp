#pragma once
// The language the data layer speaks: the backend client's "X-Language" and the records'
// short names follow it. The data layer sits below the localisation controller, so the shell
// installs a reader when it starts; until then, and after Reset, it reads Croatian.
#include <functional>

namespace Orvalis::Database::Controller {

class LocaleReader {
public:
    // `isEnglish` answers whether the current locale is English; it is asked on every read.
    static void Set(std::function<bool()> isEnglish);
    static void Reset();
    static bool IsEnglish();
};

}  // namespace Orvalis::Database::Controller
