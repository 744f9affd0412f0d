#pragma once
// The converter module's controller, on the module resource's root beside its Module. The
// converter needs no start-up data, so the module is revealed as soon as the controller exists.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::UI::Views::Converter {

class ConverterController : public Engine::Component {
public:
    static constexpr const char* MODULE_NAME = "converter_module";

    static inline Engine::Ref<ConverterController> Instance;

    bool IsInitialized() const { return isInitialized; }

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool isInitialized = false;
};

}  // namespace Orvalis::UI::Views::Converter
