/*
 * Gathers the current device's details and turns the analytics records into JSON text. Each ToJson
 * passes *this as its own class, so the text follows that class's field list, and a virtual call
 * through a base pointer still writes the derived members.
 */
#include "data/analytics/AnalyticsData.hpp"

#include <cmath>

#include "engine/device/DeviceInfo.hpp"
#include "engine/ui/UISpace.hpp"

namespace Nimbrel::Analytics {

namespace {
constexpr Engine::JsonEncodeOptions WIRE{.writeNulls = false};

// The negated test also catches NaN, so an unknown or zero size becomes absent instead of a false
// number; 1079.6 rounds to 1080.
std::optional<int> Pixels(float size) {
    if (!(size > 0)) return std::nullopt;
    return static_cast<int>(std::lround(size));
}
}  // namespace

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    Engine::Vector2 screen = Engine::UISpace::ScreenSize();
    info.ScreenWidth = Pixels(screen.x);
    info.ScreenHeight = Pixels(screen.y);
    info.Model = Engine::DeviceInfo::Model();
    info.OS = Engine::DeviceInfo::OperatingSystem();
    info.Family = Engine::DeviceInfo::OperatingSystemFamily();
    info.AppVersion = Engine::DeviceInfo::AppVersion();
    info.SystemRamMB = Engine::DeviceInfo::SystemMemoryMB();
    info.CPU = Engine::DeviceInfo::ProcessorType();
    info.Language = Engine::DeviceInfo::SystemLanguage();
    return info;
}

std::string AnalyticsData::ToJson() const { return Engine::JsonRecord::ToText(*this, WIRE); }
std::string AnalyticsDataWithDeviceInfo::ToJson() const { return Engine::JsonRecord::ToText(*this, WIRE); }
std::string AnalyticsDataInitial::ToJson() const { return Engine::JsonRecord::ToText(*this, WIRE); }

}  // namespace Nimbrel::Analytics
