#include "modules/promotions/tags/TagsManager.hpp"

namespace Orvalis::User {

TagCollection TagsManager::DefaultCollection() {
    TagCollection collection(DEFAULT_COLLECTION_ID, "Kupovna lista");
    collection.tags = {Tag("Kruh", 1), Tag("Mlijeko", 1), Tag("Ulje", 1)};
    return collection;
}

void TagsManager::AddDefaultWhenNone() {
    if (runningTagCollections.empty()) runningTagCollections.insert_or_assign(DEFAULT_COLLECTION_ID, DefaultCollection());
}

}  // namespace Orvalis::User
