#pragma once
// The user's shopping lists in the settings file and which one is active. There is always at
// least one list after a load (the built-in one is added when there is none), and the list in
// use is never deleted.
#include <string>
#include <string_view>
#include <tuple>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/tags/TagCollection.hpp"

namespace Orvalis::User {

class TagsManager : public UserSaveable<TagsManager> {
public:
    using Collections = OrderedDictionary<std::string, TagCollection>;

    static inline Engine::Ref<TagsManager> Instance;

    static constexpr const char* DEFAULT_COLLECTION_ID = "default";

    std::string activeRunningTagCollectionId = DEFAULT_COLLECTION_ID;
    Collections runningTagCollections;  // by list id
    Engine::Event<> OnActiveRunningTagCollectionChanged;

    // "Kupovna lista" with Kruh, Mlijeko and Ulje, one each, stamped now.
    static TagCollection DefaultCollection();

    static auto SavedKeys() {
        using M = TagsManager;
        return std::tuple{Saved("runningTagCollections", &M::runningTagCollections, {}, &M::AddDefaultWhenNone),
                          Saved("activeRunningTagCollectionId", &M::activeRunningTagCollectionId,
                                std::string(DEFAULT_COLLECTION_ID), &M::ActivateLoadedId)};
    }

    const std::string& ActiveRunningTagCollectionId() const { return activeRunningTagCollectionId; }
    Collections& RunningTagCollections() { return runningTagCollections; }
    void SetRunningTagCollections(Collections collections) { runningTagCollections = std::move(collections); }

    // Makes the list with exactly this id active and announces it; the active id (in any
    // letter case) or an unknown id changes nothing.
    void SetActiveRunningTagCollection(const std::string& id);
    // The active list, or the first one when the active id names none; null only before the
    // first load.
    TagCollection* GetActiveRunningTagCollection();

    // Whether the list may be deleted: not the list in use and not the last one.
    bool CanDeleteRunningTagCollection(std::string_view id);
    // Deletes the list unless that is refused; true when a list was removed.
    bool DeleteRunningTagCollection(const std::string& id);
    // Renames the list with this id, or makes a new one (a new GUID id) when no list has it;
    // gives the saved list's id. The name is trimmed; a new list is not made active.
    std::string SaveRunningTagCollection(const std::string& id, std::string_view name);

private:
    void AddDefaultWhenNone();
    // The stored id becomes active only when a list has it; otherwise the earlier id stays.
    void ActivateLoadedId();

    std::string activeBeforeLoad_ = DEFAULT_COLLECTION_ID;
};

}  // namespace Orvalis::User
