#include "modules/promotions/tags/TagsManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

TagCollection TagsManager::DefaultCollection() {
    TagCollection collection(DEFAULT_COLLECTION_ID, "Kupovna lista");
    collection.tags = {Tag("Kruh", 1), Tag("Mlijeko", 1), Tag("Ulje", 1)};
    return collection;
}

bool TagsManager::OnSaveUserSettings() {
    try {
        keys_.Save(COLLECTIONS_KEY, runningTagCollections);
        keys_.Save(ACTIVE_COLLECTION_KEY, activeRunningTagCollectionId);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("TagsManager: ") + e.what(), Object());
        return false;
    }
}

bool TagsManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        runningTagCollections = keys_.Load(COLLECTIONS_KEY, Collections{});
        if (runningTagCollections.empty()) runningTagCollections.insert_or_assign(DEFAULT_COLLECTION_ID, DefaultCollection());
        activeRunningTagCollectionId = keys_.Load(ACTIVE_COLLECTION_KEY, std::string(DEFAULT_COLLECTION_ID));
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("TagsManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
