/*
 * Describes the machine from Linux system files, system calls and the environment, with a fallback
 * where a source gives nothing. The queries do not depend on one another and read their source
 * afresh on each call. The device identifier is the exception: it is stored in the data folder and
 * cached in the process.
 */
#include "engine/device/DeviceInfo.hpp"

#include <openssl/rand.h>
#include <sys/utsname.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace Engine {

namespace {

constexpr const char* ID_FILE = "device-id";
constexpr std::size_t ID_LENGTH = 32;

// A file that cannot be opened gives an empty string, which callers treat as a missing value.
std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Accepts exactly the form NewId produces: 32 hexadecimal digits with no capitals.
bool ValidId(const std::string& id) {
    return id.size() == ID_LENGTH &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

std::string NewId() {
    unsigned char bytes[ID_LENGTH / 2];
    // RAND_bytes returns 1 on success; on any other result the bytes come from std::random_device,
    // so an id is still made.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device random;
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
    }
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // The high half goes first: byte 0x3f becomes "3" then "f", so 16 bytes give 32
        // characters.
        id.push_back(digits[b >> 4]);
        id.push_back(digits[b & 15]);
    }
    return id;
}

}  // namespace

std::string DeviceInfo::Model() {
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    // Without a product name the vendor is left out too.
    if (product.empty()) return "Linux PC";
    return vendor.empty() ? product : product + " (" + vendor + ")";
}

std::string DeviceInfo::OperatingSystem() {
    std::string name;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME="; the value may be quoted, so one surrounding pair of
        // quotes is stripped next.
        name = line.substr(12);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    }
    utsname system{};
    std::string kernel;
    if (uname(&system) == 0) kernel = std::string(system.sysname) + " " + system.release;
    if (name.empty()) return kernel.empty() ? "Linux" : kernel;
    return kernel.empty() ? name : name + " (" + kernel + ")";
}

std::string DeviceInfo::AppVersion() { return ORVALIS_VERSION; }

std::optional<int> DeviceInfo::SystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot supply, which becomes an empty result rather than a
    // false size.
    if (pages <= 0 || pageSize <= 0) return std::nullopt;
    // Widened before multiplying, so the byte count fits even where long has 32 bits: 4194304
    // pages of 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string DeviceInfo::ProcessorType() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(colon + 1);
        // When only blanks follow the colon, the search gives npos and erase empties the name, so
        // the loop goes on to the next entry.
        name.erase(0, name.find_first_not_of(" \t"));
        if (!name.empty()) return name;
    }
    utsname system{};
    // Reached when no usable "model name" line exists; the machine field holds the architecture,
    // such as "x86_64".
    return uname(&system) == 0 ? std::string(system.machine) : std::string();
}

std::string DeviceInfo::SystemLanguage() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with a non-empty value wins, so LC_ALL overrides the other two; one
        // set to nothing counts as unset.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "hr_HR.UTF-8@euro" -> "hr_HR"; the C and POSIX locales carry no language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "English";
    icu::UnicodeString display;
    // ICU gives the language's English name and ignores the region in it: "hr_HR" becomes
    // "Croatian".
    icu::Locale(locale.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), display);
    std::string text;
    display.toUTF8String(text);
    return text.empty() ? "English" : text;
}

std::string DeviceInfo::UniqueIdentifier() {
    // Kept per data folder: the app has one, each test its own.
    static std::map<std::filesystem::path, std::string> known;
    const std::filesystem::path path = Paths::PersistentDataPath() / ID_FILE;
    // Once an id is known for this path, the file is not read again during the run.
    if (auto it = known.find(path); it != known.end()) return it->second;

    std::string id;
    if (auto stored = AtomicFile::Read(path)) {
        id = *stored;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    }
    // A missing file leaves the id empty and is replaced silently; unusable content is logged
    // first.
    if (!ValidId(id)) {
        if (!id.empty()) Log::Warning("The stored device id is not valid; a new one is made");
        id = NewId();
        // Mode 0600 limits the file to its owner. The added newline is trimmed again on reading,
        // before the length check.
        if (auto error = AtomicFile::Write(path, id + "\n", 0600))
            Log::Warning("The device id could not be stored (" + *error + "); it holds for this run only");
    }
    // Cached even after a failed write, so later calls in this run return the same id.
    known[path] = id;
    return id;
}

}  // namespace Engine
