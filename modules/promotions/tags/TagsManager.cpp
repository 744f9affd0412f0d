/*
 * Keeps the active list id in step with the stored lists. On a load, AddDefaultWhenNone fills an
 * empty set and notes the id in use, then ActivateLoadedId tries the stored id through
 * SetActiveRunningTagCollection, so a load announces a change just as a later choice does. Reading
 * the active list and refusing a deletion both rest on GetActiveRunningTagCollection, which lets
 * the first list stand in for an id that names none.
 */
#include "modules/promotions/tags/TagsManager.hpp"

#include "framework/utilities/ExtensionMethods.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace Orvalis::User {

namespace {

// Folds ASCII letters alone, which is enough for GUID texts: "AB-1" equals "ab-1", while other
// bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

TagCollection TagsManager::DefaultCollection() {
    TagCollection collection(DEFAULT_COLLECTION_ID, "Kupovna lista");
    collection.tags = {Tag("Kruh", 1), Tag("Mlijeko", 1), Tag("Ulje", 1)};
    return collection;
}

void TagsManager::AddDefaultWhenNone() {
    // The lists are read before the active id: remember the id in use before this load.
    activeBeforeLoad_ = activeRunningTagCollectionId;
    if (runningTagCollections.empty()) runningTagCollections.insert_or_assign(DEFAULT_COLLECTION_ID, DefaultCollection());
}

void TagsManager::ActivateLoadedId() {
    std::string loaded = activeRunningTagCollectionId;
    // Put back first, or SetActiveRunningTagCollection would find the loaded id already active and
    // raise nothing.
    activeRunningTagCollectionId = activeBeforeLoad_;
    SetActiveRunningTagCollection(loaded);
}

void TagsManager::SetActiveRunningTagCollection(const std::string& id) {
    if (EqualsIgnoringCase(id, activeRunningTagCollectionId) || !runningTagCollections.contains(id)) return;
    activeRunningTagCollectionId = id;
    OnActiveRunningTagCollectionChanged.Raise();
}

TagCollection* TagsManager::GetActiveRunningTagCollection() {
    auto it = runningTagCollections.find(activeRunningTagCollectionId);
    if (it != runningTagCollections.end()) return &it->second;
    if (runningTagCollections.empty()) return nullptr;
    return &runningTagCollections.begin()->second;
}

bool TagsManager::CanDeleteRunningTagCollection(std::string_view id) {
    if (runningTagCollections.size() < 2) return false;
    // The list shown as in use may be the first one standing in for a stale active id, so the
    // refusal looks at that list, not at the id alone.
    TagCollection* active = GetActiveRunningTagCollection();
    // With lists A and B and an active id that names neither, A is the one in use: A is refused
    // and B may go.
    if (active && EqualsIgnoringCase(active->Id(), id)) return false;
    return !EqualsIgnoringCase(activeRunningTagCollectionId, id);
}

bool TagsManager::DeleteRunningTagCollection(const std::string& id) {
    if (!CanDeleteRunningTagCollection(id)) return false;
    return runningTagCollections.erase(id);
}

std::string TagsManager::SaveRunningTagCollection(const std::string& id, std::string_view name) {
    auto it = runningTagCollections.find(id);
    if (it != runningTagCollections.end()) {
        it->second.SetName(name);
        return id;
    }
    TagCollection collection(Utility::Identifiers::IDUtility::Generate(), name);
    // Copied before the collection is moved into the dictionary.
    std::string newId = collection.Id();
    ExtensionMethods::AddOrUpdate(runningTagCollections, newId, std::move(collection));
    return newId;
}

}  // namespace Orvalis::User
