#pragma once
// A locale reader that answers what the test sets, serving the data layer while it lives.
#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Component.hpp"

namespace Testing {

class FixedLocale : public Engine::Component, public Orvalis::Database::Controller::ILocaleReader {
public:
    bool english = false;
    bool IsEnglish() const override { return english; }
    void Awake() override { Engine::Service<ILocaleReader>::Provide(this); }
};

}  // namespace Testing
