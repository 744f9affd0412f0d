/*
 * Loads string tables for each locale from JSON files on a worker and answers lookups from memory.
 * Initialize starts the load; its continuation stores the tables, raises OnReady and then
 * completes the tasks WhenReady handed out. The continuation reaches the shared State through a
 * weak pointer and compares generation numbers, so a destroyed or reset object ignores a late
 * result. A lookup that finds nothing returns the entry name, so callers still get a text.
 */
#include "engine/localization/StringTables.hpp"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"

namespace Engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;
using Locale = std::map<std::string, Table, std::less<>>;

// What the worker hands back: one Locale per code, in LocaleCodes() order, plus the warnings to
// log.
struct Loaded {
    std::vector<Locale> locales;
    std::vector<std::string> warnings;
};

// A position in this list is the locale number used for selection and lookup, so reordering it
// changes what every index means. Number 0, "hr", is the initial selection.
const std::vector<std::string>& LocaleCodes() {
    static const std::vector<std::string> codes = {"hr", "en"};
    return codes;
}

// Runs on a worker: reads files only, logs nothing (warnings go back to the main thread).
Loaded LoadAll(const std::filesystem::path& folder) {
    Loaded loaded;
    for (const std::string& code : LocaleCodes()) {
        Locale locale;
        std::filesystem::path dir = folder / code;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            loaded.warnings.push_back("No string tables for locale \"" + code + "\" in " + dir.string());
            // The empty locale holds its place: without it, a missing "hr" folder would put "en"
            // at index 0.
            loaded.locales.push_back(std::move(locale));
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(dir, ec)) {
            if (file.path().extension() != ".json") continue;
            auto text = AtomicFile::Read(file.path());
            // The false argument makes malformed text give a discarded value instead of throwing.
            auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
            if (!text || json.is_discarded() || !json.is_object()) {
                loaded.warnings.push_back("String table file " + file.path().string() + " is not a JSON object; skipped");
                continue;
            }
            Table table;
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (it.value().is_string())
                    table.emplace(it.key(), it.value().get<std::string>());
                else
                    loaded.warnings.push_back("String table " + file.path().string() + ": entry \"" + it.key() +
                                              "\" is not a text; skipped");
            }
            // The table is named after its file without the extension: "Menu.json" fills table
            // "Menu".
            locale.emplace(file.path().stem().string(), std::move(table));
        }
        // Only a check: a missing table costs a warning, and files with other names are loaded
        // too.
        for (const char* name : StringTables::TABLE_NAMES)
            if (!locale.count(name))
                loaded.warnings.push_back(std::string("String table \"") + name + "\" missing for locale \"" + code + "\"");
        loaded.locales.push_back(std::move(locale));
    }
    return loaded;
}

}  // namespace

struct StringTables::State {
    StringTables* owner = nullptr;
    std::filesystem::path folder;
    bool loading = false;
    bool ready = false;
    int selected = 0;
    // Raised by Reset; a load keeps the number it started with and is dropped if the two differ.
    std::uint64_t generation = 0;
    std::vector<Locale> locales;
    // "table/entry/code" keys already warned about, so a missing string looked up repeatedly is
    // logged once until Reset.
    std::set<std::string, std::less<>> reported;
    std::vector<TaskSource<void>> waiting;
};

StringTables::StringTables(std::filesystem::path folder) : state_(std::make_shared<State>()) {
    state_->owner = this;
    state_->folder = std::move(folder);
}

// Keeps a continuation that already holds the State from raising OnReady on a destroyed object.
StringTables::~StringTables() { state_->owner = nullptr; }

StringTables& StringTables::Default() {
    static StringTables tables;
    return tables;
}

// Read when a load starts; tables already loaded stay until Reset and another Initialize.
void StringTables::SetFolder(std::filesystem::path folder) { state_->folder = std::move(folder); }

void StringTables::Initialize() {
    State& s = *state_;
    if (s.ready || s.loading) return;
    Player* player = Player::Current();
    std::filesystem::path folder = s.folder.empty() ? Paths::ResourcesPath() / "strings" : s.folder;
    if (!player) {
        Log::Error("StringTables: no player to load the string tables on");
        return;
    }
    s.loading = true;
    std::uint64_t generation = s.generation;
    std::weak_ptr<State> weak = state_;
    player->RunOnWorker([folder] { return LoadAll(folder); }).Then([weak, generation](const Loaded& loaded) {
        auto state = weak.lock();
        // A reset since the load began makes its result stale.
        if (!state || state->generation != generation) return;
        for (const auto& warning : loaded.warnings) Log::Warning(warning);
        state->locales = loaded.locales;
        state->loading = false;
        state->ready = true;
        // Taken out before any handler runs, since a handler may call WhenReady or Reset and
        // change the list during the loop. The ready flag is set by now, so handlers can look up
        // strings.
        auto waiting = std::move(state->waiting);
        state->waiting.clear();
        if (state->owner) state->owner->OnReady.Raise();
        for (auto& source : waiting) source.SetResult();
    }, [weak, generation](std::exception_ptr error) {
        auto state = weak.lock();
        if (!state || state->generation != generation) return;
        // Not loaded: those waiting hear of it, and a later Initialize tries again.
        detail::ReportTaskError(error);
        state->loading = false;
        auto waiting = std::move(state->waiting);
        state->waiting.clear();
        for (auto& source : waiting) source.SetError(error);
    });
}

bool StringTables::IsReady() const { return state_->ready; }

// Queues the source before starting the load, so it is listed when the load ends. Callers arriving
// during a load join it, because Initialize then does nothing.
Task<void> StringTables::WhenReady() {
    if (state_->ready) return CompletedTask();
    TaskSource<void> source;
    state_->waiting.push_back(source);
    Initialize();
    return source.GetTask();
}

const std::vector<std::string>& StringTables::AvailableLocales() const { return LocaleCodes(); }

int StringTables::SelectedLocale() const { return state_->selected; }

// Checked against the known codes, not the loaded tables, so a locale can be chosen before
// loading. A bad index leaves the selection as it was.
void StringTables::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(LocaleCodes().size())) {
        Log::Error("StringTables: no locale number " + std::to_string(index));
        return;
    }
    state_->selected = index;
}

// Before a load and after Reset the list is empty, so every index gives nullopt. The text is
// returned as a copy and outlives a later Reset.
std::optional<std::string> StringTables::Find(std::string_view table, std::string_view entry, int locale) const {
    const State& s = *state_;
    if (locale < 0 || locale >= static_cast<int>(s.locales.size())) return std::nullopt;
    const Locale& tables = s.locales[static_cast<std::size_t>(locale)];
    auto t = tables.find(table);
    if (t == tables.end()) return std::nullopt;
    auto e = t->second.find(entry);
    if (e == t->second.end()) return std::nullopt;
    return e->second;
}

std::string StringTables::GetLocalizedString(std::string_view table, std::string_view entry) {
    return GetLocalizedString(table, entry, state_->selected);
}

std::string StringTables::GetLocalizedString(std::string_view table, std::string_view entry, int locale) {
    if (auto text = Find(table, entry, locale)) return *text;
    State& s = *state_;
    // Until the tables are ready every lookup misses, so a warning would mean nothing.
    if (s.ready) {
        // An out-of-range locale is reported by its number, so 7 shows as "7".
        std::string code = locale >= 0 && locale < static_cast<int>(LocaleCodes().size())
                               ? LocaleCodes()[static_cast<std::size_t>(locale)]
                               : std::to_string(locale);
        std::string key = std::string(table) + "/" + std::string(entry) + "/" + code;
        if (s.reported.insert(key).second)
            Log::Warning("Missing localised string: table \"" + std::string(table) + "\", entry \"" +
                         std::string(entry) + "\", locale \"" + code + "\"");
    }
    return std::string(entry);
}

void StringTables::Reset() {
    State& s = *state_;
    // Disowns a load still running. Clearing the loading flag then lets Initialize start a new one
    // at once; the folder is kept.
    ++s.generation;
    s.loading = false;
    s.ready = false;
    s.selected = 0;
    s.locales.clear();
    s.reported.clear();
    s.waiting.clear();
}

}  // namespace Engine
