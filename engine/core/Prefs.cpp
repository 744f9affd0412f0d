/*
 * Keeps typed values in one process-wide store that is filled from the file on first access and
 * written back by Save. Each public call takes the store's mutex, and those that read or change
 * values load the file first, so a change never starts from an empty map while a readable file
 * waits on disk. The dirty flag links the setters to Save, which does nothing without it.
 */
#include "engine/core/Prefs.hpp"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace Engine {

namespace {
using Value = std::variant<int, float, std::string>;

// The mutex guards all the other fields; functions with Locked in their name expect the caller to
// hold it.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Worked out on each call, so a changed data folder takes effect at the next load or save.
std::filesystem::path FilePath() { return Paths::PersistentDataPath() / "prefs.json"; }

// File form: {"key": {"int": 1}, "other": {"string": "x"}}
void LoadLocked(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file is not tried again on each access.
    s.loaded = true;
    s.values.clear();
    auto text = AtomicFile::Read(FilePath());
    if (!text) return;
    try {
        auto json = nlohmann::json::parse(*text);
        for (auto& [key, entry] : json.items()) {
            // An entry with none of the three tags is skipped, but a tag whose value has the wrong
            // JSON type throws and ends in the catch below.
            if (entry.contains("int")) s.values[key] = entry["int"].get<int>();
            else if (entry.contains("float")) s.values[key] = entry["float"].get<float>();
            else if (entry.contains("string")) s.values[key] = entry["string"].get<std::string>();
        }
    } catch (const std::exception& e) {
        // Drops the entries read before the error, so that no half-loaded set is used.
        s.values.clear();
        auto aside = AtomicFile::KeepAside(FilePath());
        Log::Error("Preferences file could not be read (" + std::string(e.what()) + "); kept aside as " +
                   aside.string() + " and started empty");
    }
}

template <class T>
std::optional<T> Get(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    // Types are not converted: a key stored with SetInt and read with GetFloat yields the caller's
    // default.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void Set(const std::string& key, Value value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    s.values[key] = std::move(value);
    s.dirty = true;
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key).value_or(defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key).value_or(defaultValue); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key).value_or(defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    // Deleting an unknown key changes nothing and so causes no write.
    if (s.values.erase(key)) s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    s.values.clear();
    s.dirty = true;
}

void Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // A store that was never loaded has no changes, and writing its empty map would wipe the file.
    if (!s.loaded || !s.dirty) return;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.values) {
        if (auto* i = std::get_if<int>(&value)) json[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value)) json[key] = {{"float", *f}};
        else json[key] = {{"string", std::get<std::string>(value)}};
    }
    if (auto error = AtomicFile::Write(FilePath(), json.dump(1, '\t'), 0600)) {
        Log::Error("Preferences could not be saved: " + *error);
        // Leaves dirty set, so the next Save tries again.
        return;
    }
    s.dirty = false;
}

void Prefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Changes not yet saved are lost, so call Save first to keep them.
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

}  // namespace Engine
