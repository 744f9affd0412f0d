#pragma once
// The user's shopping lists in the settings file and which one is active. So far it loads its
// keys (adding the built-in list when there is none) and writes them back; editing the lists
// comes with the shopping lists' own work.
#include <string>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/tags/TagCollection.hpp"

namespace Orvalis::User {

class TagsManager : public Engine::Component, public IUserSaveable {
public:
    using Collections = OrderedDictionary<std::string, TagCollection>;

    static inline Engine::Ref<TagsManager> Instance;

    static constexpr const char* COLLECTIONS_KEY = "runningTagCollections";
    static constexpr const char* ACTIVE_COLLECTION_KEY = "activeRunningTagCollectionId";
    static constexpr const char* DEFAULT_COLLECTION_ID = "default";

    std::string activeRunningTagCollectionId = DEFAULT_COLLECTION_ID;
    Collections runningTagCollections;  // by list id

    // "Kupovna lista" with Kruh, Mlijeko and Ulje, one each, stamped now.
    static TagCollection DefaultCollection();

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
