#pragma once
// The user's shopping lists in the settings file and which one is active; the built-in list
// is added when there is none.
#include <string>
#include <tuple>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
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

    // "Kupovna lista" with Kruh, Mlijeko and Ulje, one each, stamped now.
    static TagCollection DefaultCollection();

    static auto SavedKeys() {
        using M = TagsManager;
        return std::tuple{Saved("runningTagCollections", &M::runningTagCollections, {}, &M::AddDefaultWhenNone),
                          Saved("activeRunningTagCollectionId", &M::activeRunningTagCollectionId,
                                std::string(DEFAULT_COLLECTION_ID))};
    }

private:
    void AddDefaultWhenNone();
};

}  // namespace Orvalis::User
