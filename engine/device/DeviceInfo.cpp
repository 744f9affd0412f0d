#include "engine/device/DeviceInfo.hpp"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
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

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

bool ValidId(const std::string& id) {
    return id.size() == ID_LENGTH &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

std::string NewId() {
    unsigned char bytes[ID_LENGTH / 2];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device random;
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
    }
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id.push_back(digits[b >> 4]);
        id.push_back(digits[b & 15]);
    }
    return id;
}

}  // namespace

std::string DeviceInfo::Model() {
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    if (product.empty()) return "Linux PC";
    return vendor.empty() ? product : product + " (" + vendor + ")";
}

std::string DeviceInfo::OperatingSystem() {
    std::string name;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        name = line.substr(12);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    }
    utsname system{};
    std::string kernel;
    if (uname(&system) == 0) kernel = std::string(system.sysname) + " " + system.release;
    if (name.empty()) return kernel.empty() ? "Linux" : kernel;
    return kernel.empty() ? name : name + " (" + kernel + ")";
}

std::string DeviceInfo::UniqueIdentifier() {
    // Kept per data folder: the app has one, each test its own.
    static std::map<std::filesystem::path, std::string> known;
    const std::filesystem::path path = Paths::PersistentDataPath() / ID_FILE;
    if (auto it = known.find(path); it != known.end()) return it->second;

    std::string id;
    if (auto stored = AtomicFile::Read(path)) {
        id = *stored;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    }
    if (!ValidId(id)) {
        if (!id.empty()) Log::Warning("The stored device id is not valid; a new one is made");
        id = NewId();
        if (auto error = AtomicFile::Write(path, id + "\n", 0600))
            Log::Warning("The device id could not be stored (" + *error + "); it holds for this run only");
    }
    known[path] = id;
    return id;
}

}  // namespace Engine
