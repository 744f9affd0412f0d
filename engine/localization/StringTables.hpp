#pragma once
// The localisation string database: tables of texts by entry name, one set per locale, read
// from "<folder>/<locale>/<Table>.json" (a JSON object of entry name -> text); the folder is
// the resources' "strings" folder unless told otherwise. The available locales are "hr" and
// "en", in that order (the order Locale values index).
//
// Loading runs once, on a worker; readiness comes on the main thread (OnReady, WhenReady).
// Until then lookups answer from nothing loaded: the entry name. After it, an entry missing
// from the selected locale is logged once and shows as its entry name.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Task.hpp"

namespace Engine {

class StringTables {
public:
    static constexpr const char* TABLE_NAMES[] = {"General",        "Onboarding",   "Account",
                                                  "PromotionsModule", "OffersModule", "CatalogsModule",
                                                  "LoyaltyModule",  "InvoicesModule", "UsageFilters"};

    // An empty folder means Paths::ResourcesPath() / "strings" at loading time.
    explicit StringTables(std::filesystem::path folder = {});
    ~StringTables();
    StringTables(const StringTables&) = delete;
    StringTables& operator=(const StringTables&) = delete;

    // The database the app uses.
    static StringTables& Default();

    // Starts loading (the first call does; later ones do nothing). Needs a running player.
    void Initialize();
    bool IsReady() const;
    // Completes on the main thread once the tables are ready; starts loading when needed.
    Task<void> WhenReady();
    // Raised once on the main thread when the tables become ready.
    Event<> OnReady;

    const std::vector<std::string>& AvailableLocales() const;
    // Index into AvailableLocales; other values are refused with a logged error.
    int SelectedLocale() const;
    void SelectLocale(int index);

    // The entry's text in the selected locale (or the given one); the entry name when missing.
    std::string GetLocalizedString(std::string_view table, std::string_view entry);
    std::string GetLocalizedString(std::string_view table, std::string_view entry, int locale);
    // The entry's text, or nothing; no log.
    std::optional<std::string> Find(std::string_view table, std::string_view entry, int locale) const;

    // Forgets tables, readiness and logged misses (tests start each player afresh with it).
    void Reset();
    void SetFolder(std::filesystem::path folder);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Engine
