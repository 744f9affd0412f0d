#pragma once
// The custom user data sent to the push backend, kept by key with the count of changes
// waiting to be sent.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/IShoppingListTagsListener.hpp"

namespace Orvalis::UserData {

class UserDataManagerSingleton : public Engine::Component, public ApplicationManagement::IShoppingListTagsListener {
public:
    static inline Engine::Ref<UserDataManagerSingleton> Instance;

    static constexpr const char* SHOPPING_LIST_TAGS_KEY = "Shopping_List_Tags";

    // The shopping list's tag texts, lower-cased and joined by ";" ("null" for none), stored
    // under "Shopping_List_Tags" when they changed. `separator` is not used.
    void PromoShoppingListViewTagsChanged(const std::vector<std::string>& tagTexts, const std::string& separator) override;

    const std::map<std::string, std::string>& CustomUserData() const { return customUserData_; }
    // How many changes are waiting to be sent.
    int PendingChanges() const { return pendingChanges_; }

    // Component
    void Awake() override {
        Instance = this;
        Engine::Service<IShoppingListTagsListener>::Provide(this);
    }

private:
    void SetCustomUserData(const std::string& key, const std::string& value);

    std::map<std::string, std::string> customUserData_;
    int pendingChanges_ = 0;
};

}  // namespace Orvalis::UserData
