#pragma once
// The offer list's retailer filter: one toggle per retailer that the backend reports for the
// chosen assortments and the list's offer kinds, and a select-all toggle. It asks again at
// every opening, so that the rows always start from the stored filters; however it closes,
// the toggles are stored, the filters applied and the choice logged. A tap on one retailer's
// name keeps that retailer alone and closes the window.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/models/Retailer.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class TextControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}

namespace Orvalis::UI::Windows {

class OffersRetailersFilterWindow : public Nimbrel::UI::Views::Window {
public:
    // One listed retailer and whether it is selected; the window and the row share one object.
    class RetailerData {
    public:
        RetailerData(std::shared_ptr<Database::Models::Retailer> retailer, bool isSelected)
            : Retailer(std::move(retailer)), isSelected(isSelected) {}

        std::shared_ptr<Database::Models::Retailer> Retailer;
        Engine::Event<bool> OnSelectedChanged;

        bool IsSelected() const { return isSelected; }
        // Raises OnSelectedChanged also when the value stays the same.
        void SetIsSelected(bool value) {
            isSelected = value;
            OnSelectedChanged.Raise(value);
        }

    private:
        bool isSelected;
    };

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> selectAllToggle;
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> scrollerControl;
    int cellHeight = 160;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> noResultsText;

    // The offer kinds of the list that opened the window.
    std::optional<bool> IsTopOffer;
    std::optional<bool> IsShoppingCenter;
    std::optional<bool> IsStore;
    std::optional<bool> IsOnlineStore;

    // Stores the kinds and opens the window with fade.
    void Open(std::optional<bool> isTopOffer, std::optional<bool> isShoppingCenter, std::optional<bool> isStore,
              std::optional<bool> isOnlineStore);
    using Window::Open;
    // Asks again unless everything has arrived.
    void NextBatch();

    const std::vector<std::shared_ptr<RetailerData>>& Data() const { return data; }
    bool IsLoading() const { return isLoading; }
    bool HasLoadedAll() const { return hasLoadedAll; }
    bool IsInitialized() const { return isInitialized; }

    // Stores the entries, applies the filters and logs the choice, then closes.
    void Close(bool fade) override;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewOpened() override;

private:
    void Clear(bool withLoading);
    void Request();
    void OnAnswer(int asked, std::vector<std::shared_ptr<Database::Models::Retailer>> retailers);
    void OnRequestError(int asked);
    void RefreshSelectAll();
    void OnSelectAllChanged(bool state);
    void OnRowCheckboxChanged(std::shared_ptr<Database::Models::Retailer> retailer, bool state);
    void OnSingleRetailerSelected(std::shared_ptr<Database::Models::Retailer> retailer);
    void ShowLoading(bool shown);
    void ShowNote(bool shown, const std::string& text);
    void StoreApplyAndLog();

    bool isInitialized = false;
    bool hasLoadedAll = false;
    bool isLoading = false;
    std::vector<std::shared_ptr<RetailerData>> data;
    int generation = 0;  // an answer to an earlier opening's request is dropped
    std::string noResultsLabel_;
};

}  // namespace Orvalis::UI::Windows
