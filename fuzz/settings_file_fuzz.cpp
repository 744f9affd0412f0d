// The settings file reader. For any file it can read: saving a key's value back and reading
// the file again gives the same value, saving one key leaves the text of every other key as
// it was, and a whole file saved raw reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/settings/SettingsText.hpp"
#include "fuzz/FuzzCheck.hpp"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("orvalis-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Key -> the text of its member, as the file holds it.
std::vector<SettingsText::Member> Members(SettingsStore& store) {
    auto raw = store.LoadRawString();
    if (!raw) FuzzCheck::Fail("a readable file has no text");
    auto members = SettingsText::SplitTopLevel(*raw);
    if (!members) FuzzCheck::Fail(("a file the store wrote does not split: " + members.Error()).c_str(), *raw);
    return *members;
}

std::string ValueText(SettingsStore& store, const std::string& key) {
    auto value = store.Load<JsonValue>(key);
    return value ? JsonRecord::Dump(*value) : "<error: " + value.Error() + ">";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsStore store("fuzz.orvalis", Folder());
    WriteFile(store.FilePath(), text);
    store.Invalidate();
    const std::vector<std::string> keys = store.Keys();
    if (keys.empty()) return 0;  // unreadable, or nothing to check
    std::vector<std::string> values;
    for (const auto& key : keys) values.push_back(ValueText(store, key));

    // The whole file saved raw reads back the same.
    auto raw = store.LoadRawString();
    if (!raw) FuzzCheck::Fail("keys but no text");
    if (auto error = store.SaveRaw(*raw)) FuzzCheck::Fail(("its own text is refused: " + *error).c_str(), *raw);
    store.Invalidate();
    if (store.Keys() != keys) FuzzCheck::Fail("raw save changes the keys", std::string(text));
    for (std::size_t i = 0; i < keys.size(); ++i)
        FuzzCheck::Same("raw save changes a value", values[i], ValueText(store, keys[i]));

    // Each readable value saved back under its key, one key at a time.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto value = store.Load<JsonValue>(keys[i]);
        if (!value) continue;
        const auto before = Members(store);
        if (auto error = store.Save(keys[i], *value)) FuzzCheck::Fail(("save failed: " + *error).c_str(), keys[i]);
        store.Invalidate();
        FuzzCheck::Same("a saved value reads back different", values[i], ValueText(store, keys[i]));
        const auto after = Members(store);
        if (after.size() != before.size()) FuzzCheck::Fail("saving one key changes the number of keys", keys[i]);
        for (std::size_t m = 0; m < before.size(); ++m) {
            if (before[m].key != after[m].key) FuzzCheck::Fail("saving one key moves the others", before[m].key, after[m].key);
            if (before[m].key != keys[i])
                FuzzCheck::Same("saving one key changes another key's text", before[m].valueText, after[m].valueText);
        }
    }

    // A new key leaves every old key's text as it was.
    const auto before = Members(store);
    if (!store.KeyExists("fuzz.added")) {
        if (auto error = store.Save<int>("fuzz.added", 7)) FuzzCheck::Fail(("adding a key failed: " + *error).c_str());
        store.Invalidate();
        const auto after = Members(store);
        for (const auto& member : before) {
            bool found = false;
            for (const auto& a : after)
                if (a.key == member.key) {
                    FuzzCheck::Same("adding a key changes another key's text", member.valueText, a.valueText);
                    found = true;
                }
            if (!found) FuzzCheck::Fail("adding a key loses another", member.key);
        }
    }
    return 0;
}
