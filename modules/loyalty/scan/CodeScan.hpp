#pragma once
// The loyalty module's full-screen code scanner (camera, manual entry, gallery picture). The
// back key and its exit button leave it through Exit; it serves the shell's ICodeScanScreen
// while it lives.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class InputField;
}

class CodeScan : public Engine::Component, public Orvalis::ApplicationManagement::ICodeScanScreen {
public:
    // The screen most recently created; a destroyed one reads as none.
    static inline Engine::Ref<CodeScan> Instance;

    using ScanCompleteCallback = std::function<void(bool success, const std::string& name, const std::string& code)>;

    // Set on the resource.
    Engine::Ref<Engine::InputField> customNameInput;
    // Set by whoever starts the scan.
    ScanCompleteCallback onScanComplete;
    std::function<void()> onDone;

    // Prepares the screen right after its creation.
    void Init(std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> provider,
              Orvalis::Database::Models::LoyaltyGeneralType loyaltyType, bool isNew, std::function<void()> onDone,
              ScanCompleteCallback onScanComplete);

    std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> provider;
    Orvalis::Database::Models::LoyaltyGeneralType loyaltyType = Orvalis::Database::Models::LoyaltyGeneralType::Undefined;
    bool isNew = false;

    // Leaves without a result: torch off, decoder and camera stopped, the scan-complete
    // callback with (false, trimmed custom name, ""), the done callback, the preview hidden.
    void Exit() override;

    bool IsDecoding() const { return decoding_; }
    void SetDecoding(bool decoding) { decoding_ = decoding; }

    // Component
    void Awake() override;

private:
    bool decoding_ = false;
};
