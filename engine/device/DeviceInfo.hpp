#pragma once
// What the device tells about itself: its model, its operating system, and a unique id that is
// made once and kept in the data folder ("device-id"), so it stays the same from run to run.
#include <string>

namespace Engine {

class DeviceInfo {
public:
    static std::string Model();
    static std::string OperatingSystem();
    // 32 lower-case hexadecimal digits. When the file cannot be written the id still holds for
    // this run (with a logged warning).
    static std::string UniqueIdentifier();
};

}  // namespace Engine
