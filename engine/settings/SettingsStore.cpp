/*
 * Stores settings as the top-level members of one JSON file, held in memory in file order as raw
 * text. Lookups and changes by key start with Refresh, which loads the file again when its path,
 * size or time differs from what was loaded. Find parses an entry when it is first asked for,
 * while Put and DeleteKey change the entries and Commit writes the whole file. Between BeginBatch
 * and the matching EndBatch the memory counts instead of the file, and writing waits for the
 * outermost end. Writing methods return an error text, or an empty optional on success.
 */
#include "engine/settings/SettingsStore.hpp"

#include <system_error>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace Engine {

namespace {
// The file holds the user's own data: readable by its owner only.
constexpr unsigned FILE_MODE = 0600;
}  // namespace

SettingsStore::SettingsStore(std::string fileName, std::filesystem::path folder)
    : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

SettingsStore& SettingsStore::Default() {
    static SettingsStore store;
    return store;
}

void SettingsStore::SetFileName(std::string fileName) {
    fileName_ = std::move(fileName);
    Invalidate();
}

void SettingsStore::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    Invalidate();
}

std::filesystem::path SettingsStore::FilePath() const {
    // Only the last component of the name counts, so the file stays inside its folder.
    std::filesystem::path name = std::filesystem::path(fileName_).filename();
    return (folder_.empty() ? Paths::PersistentDataPath() : folder_) / name;
}

// Unsaved changes are lost here, within a batch too. batchDepth_ stays, so an open batch still
// needs its EndBatch.
void SettingsStore::Invalidate() {
    loaded_ = false;
    ClearEntries();
    fileError_.clear();
    dirty_ = false;
}

void SettingsStore::ClearEntries() {
    entries_.clear();
    index_.clear();
}

void SettingsStore::AddEntry(Entry entry) {
    index_[entry.key] = entries_.size();
    entries_.push_back(std::move(entry));
}

SettingsStore::Stamp SettingsStore::StampOf(const std::filesystem::path& path) const {
    Stamp stamp;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return stamp;
    stamp.exists = true;
    stamp.size = std::filesystem::file_size(path, ec);
    stamp.time = std::filesystem::last_write_time(path, ec);
    return stamp;
}

void SettingsStore::Refresh() {
    std::filesystem::path path = FilePath();
    // Within a batch the unsaved entries exist only in memory, and loading the file again would
    // lose them.
    if (loaded_ && batchDepth_ > 0 && path == loadedPath_) return;
    Stamp stamp = StampOf(path);
    if (loaded_ && path == loadedPath_ && stamp == loadedStamp_) return;
    ClearEntries();
    fileError_.clear();
    dirty_ = false;
    loadedPath_ = path;
    // The stamp was taken before reading, so a file replaced in between shows as changed at the
    // next Refresh and is loaded again.
    loadedStamp_ = stamp;
    loaded_ = true;
    if (!stamp.exists) return;
    auto text = AtomicFile::Read(path);
    if (!text) {
        // The error is kept along with the stamp, so later calls report it without reading the
        // file again until it changes.
        fileError_ = "the settings file " + path.string() + " cannot be read";
        return;
    }
    auto members = SettingsText::SplitTopLevel(*text);
    if (!members) {
        fileError_ = "the settings file " + path.string() + " is damaged: " + members.Error();
        return;
    }
    entries_.reserve(members->size());
    for (auto& m : *members) AddEntry(Entry{std::move(m.key), std::move(m.valueText), std::nullopt, {}});
}

SettingsStore::Entry* SettingsStore::FindEntry(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// The parsed value or the parse error stays with the entry, so a damaged entry fails for its own
// key only. The pointer handed out in value leads into the entry and holds until the entries
// change or are loaded again.
SettingsStore::Lookup SettingsStore::Find(const std::string& key, const JsonValue*& value, std::string& error) {
    Refresh();
    if (!fileError_.empty()) {
        error = fileError_;
        return Lookup::Error;
    }
    Entry* entry = FindEntry(key);
    if (!entry) return Lookup::Absent;
    if (!entry->value && entry->parseError.empty()) {
        auto parsed = SettingsText::Parse(entry->text);
        if (!parsed) {
            entry->parseError = parsed.Error();
        } else if (parsed->is_object() && parsed->contains("value")) {
            entry->value = std::move((*parsed)["value"]);
        } else {
            entry->parseError = "no \"value\" member";
        }
    }
    if (!entry->parseError.empty()) {
        error = "settings key \"" + key + "\" cannot be read: " + entry->parseError;
        return Lookup::Error;
    }
    value = &*entry->value;
    return Lookup::Found;
}

std::optional<std::string> SettingsStore::Put(const std::string& key, const std::string& typeName,
                                              const JsonValue& value) {
    Refresh();
    if (!fileError_.empty()) {
        // An unreadable file is kept aside rather than overwritten, and a new one begins.
        std::filesystem::path aside = AtomicFile::KeepAside(FilePath());
        Log::Warning("Settings file could not be read (" + fileError_ + "); kept as " + aside.string() +
                     " and started anew");
        fileError_.clear();
        ClearEntries();
        loadedStamp_ = Stamp{};
    }
    std::string text = "{\n\t\t\"__type\" : " + detail::QuoteJson(typeName) + ",\n\t\t\"value\" : " +
                       SettingsText::Write(value, 2) + "\n\t}";
    if (Entry* entry = FindEntry(key)) {
        entry->text = std::move(text);
        // The parsed copy must go with the old text, or Find would return the former value.
        entry->value.reset();
        entry->parseError.clear();
    } else {
        AddEntry(Entry{key, std::move(text), std::nullopt, {}});
    }
    dirty_ = true;
    // Inside a batch an empty result means stored in memory; a failed write shows at EndBatch.
    return batchDepth_ > 0 ? std::nullopt : Commit();
}

std::string SettingsStore::Serialize() const {
    std::string out = "{\n";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Entries go out as their stored text, so values nobody asked for return to the file
        // without being parsed.
        out += "\t" + detail::QuoteJson(entries_[i].key) + " : " + entries_[i].text;
        out += i + 1 < entries_.size() ? ",\n" : "\n";
    }
    out += "}";
    return out;
}

std::optional<std::string> SettingsStore::Commit() {
    if (!dirty_) return std::nullopt;
    std::filesystem::path path = FilePath();
    auto error = AtomicFile::Write(path, Serialize(), FILE_MODE);
    if (error) {
        // What is in memory must not drift from the file: read it again next time.
        Invalidate();
        Log::Error("Settings file write failed: " + *error);
        return "the settings file could not be written: " + *error;
    }
    dirty_ = false;
    loadedPath_ = path;
    // Taking the stamp of our own write keeps the next Refresh from loading the file again.
    loadedStamp_ = StampOf(path);
    return std::nullopt;
}

// Looks only for the key: an entry with a damaged value still exists, while an unreadable file
// counts as having no keys.
bool SettingsStore::KeyExists(const std::string& key) {
    Refresh();
    return fileError_.empty() && FindEntry(key) != nullptr;
}

bool SettingsStore::FileExists() const {
    if (loaded_ && batchDepth_ > 0 && dirty_) return true;
    return StampOf(FilePath()).exists;
}

std::vector<std::string> SettingsStore::Keys() {
    Refresh();
    std::vector<std::string> keys;
    for (const auto& e : entries_) keys.push_back(e.key);
    return keys;
}

std::optional<std::string> SettingsStore::DeleteKey(const std::string& key) {
    Refresh();
    // Unlike Put, a deletion does not replace an unreadable file; it hands the error back.
    if (!fileError_.empty()) return fileError_;
    if (std::erase_if(entries_, [&](const Entry& e) { return e.key == key; }) > 0) {
        dirty_ = true;
        index_.clear();
        // Positions after a removed entry move down: with a, b, c, removing a takes b from 1 to 0,
        // so the index is rebuilt.
        for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].key] = i;
    }
    return batchDepth_ > 0 ? std::nullopt : Commit();
}

std::optional<std::string> SettingsStore::DeleteFile() {
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
    Invalidate();
    if (ec) return "the settings file could not be removed: " + ec.message();
    return std::nullopt;
}

std::optional<std::string> SettingsStore::LoadRawString() {
    if (batchDepth_ > 0 && dirty_) return Serialize();
    return AtomicFile::Read(FilePath());
}

// Values are not parsed here, so a damaged one may show only later, in Find. Unsaved batch changes
// are dropped by the Invalidate below, whether or not the write succeeds.
std::optional<std::string> SettingsStore::SaveRaw(std::string_view text) {
    auto members = SettingsText::SplitTopLevel(text);
    if (!members) return "not a settings file: " + members.Error();
    std::filesystem::path path = FilePath();
    auto error = AtomicFile::Write(path, text, FILE_MODE);
    Invalidate();
    if (error) return "the settings file could not be written: " + *error;
    return std::nullopt;
}

void SettingsStore::BeginBatch() {
    if (batchDepth_++ == 0) Refresh();
}

std::optional<std::string> SettingsStore::EndBatch() {
    // An end without a begin does nothing. With two nested batches the depth goes 2, 1, 0, and the
    // write comes at 0.
    if (batchDepth_ == 0) return std::nullopt;
    if (--batchDepth_ > 0) return std::nullopt;
    return Commit();
}

}  // namespace Engine
