#pragma once
// The app's languages; the value is also the index in the string tables' available locales.
#include <cstdint>

namespace Orvalis::ApplicationManagement {

enum class Locale : std::int32_t { HR = 0, EN = 1 };

}  // namespace Orvalis::ApplicationManagement
