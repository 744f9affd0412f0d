#include "userdata/manager/UserDataManagerSingleton.hpp"

#include <unicode/unistr.h>

namespace Orvalis::UserData {

namespace {
std::string Lower(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
    return out;
}
}  // namespace

void UserDataManagerSingleton::PromoShoppingListViewTagsChanged(const std::vector<std::string>& tagTexts,
                                                                const std::string& /*separator*/) {
    std::string joined;
    for (const std::string& text : tagTexts) {
        std::string lower = Lower(text);
        if (lower.empty()) continue;
        if (!joined.empty()) joined += ";";
        joined += lower;
    }
    if (tagTexts.empty()) joined = "null";
    auto current = customUserData_.find(SHOPPING_LIST_TAGS_KEY);
    if (current != customUserData_.end() && current->second == joined) return;
    SetCustomUserData(SHOPPING_LIST_TAGS_KEY, joined);
}

void UserDataManagerSingleton::SetCustomUserData(const std::string& key, const std::string& value) {
    customUserData_[key] = value;
    ++pendingChanges_;
}

}  // namespace Orvalis::UserData
