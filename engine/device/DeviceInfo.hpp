#pragma once
// What the device tells about itself: its model, its operating system, its memory, processor
// and language, the app's version, and a unique id that is made once and kept in the data
// folder ("device-id"), so it stays the same from run to run.
#include <optional>
#include <string>

namespace Engine {

class DeviceInfo {
public:
    static std::string Model();
    static std::string OperatingSystem();
    // The operating-system family: always "Linux" here.
    static std::string OperatingSystemFamily() { return "Linux"; }
    static std::string AppVersion();
    // Physical memory in megabytes; nothing when the system does not say.
    static std::optional<int> SystemMemoryMB();
    // The processor's model name from /proc/cpuinfo, else the machine type.
    static std::string ProcessorType();
    // The English name of the system language (LC_ALL, LC_MESSAGES, LANG), "English" when unset.
    static std::string SystemLanguage();
    // 32 lower-case hexadecimal digits. When the file cannot be written the id still holds for
    // this run (with a logged warning).
    static std::string UniqueIdentifier();
};

}  // namespace Engine
