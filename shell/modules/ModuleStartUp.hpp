#pragma once
// The start-up a module controller runs when it starts: its "..._started" event, one frame,
// the start-up request, then Module::TIMEOUT seconds of game time for the answer. A failed,
// undecodable or missing answer takes the failure path once. By default that closes the
// module and tells the user why, and an answer that comes later is dropped; a controller that
// works without its record gives a fallback instead, and then a late answer still completes.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::ApplicationManagement::Modules {

class ModuleStartUp {
public:
    struct Request {
        std::string moduleName{};    // the analytics module name, "promotions_module"
        std::string startedEvent{};  // "promotions_module_started"
        std::string route{};
        std::string args{};  // the query; blank sends none
        // Shown after silence and, unless showDecoderMessage, for an answer that does not
        // decode (the decoder's message is in the log then); a failed request shows its own.
        std::string loadingErrorText{};
        bool showDecoderMessage = false;
        // Runs instead of closing the module, with the text the user would have been shown.
        std::function<void(const std::string&)> fallback{};
    };

    bool IsInitialized() const { return isInitialized; }
    bool HasError() const { return hasError; }

protected:
    // Runs on `owner`'s routines; `onComplete` hears the answer while `owner` lives.
    template <class T>
    Engine::Routine RunModuleStartUp(Engine::Component* owner, Request request, std::function<void(T)> onComplete);
    // The usual completion: the answer goes into `data` (a field of `owner`), is initialised,
    // and reveals the module.
    template <class T>
    Engine::Routine RunModuleStartUp(Engine::Component* owner, Request request, std::shared_ptr<T>& data);
    void StartUpFailed(const std::string& message);

    bool isInitialized = false;  // an answer arrived (or a fallback says the module may go on)
    bool hasError = false;       // the failure path ran; it runs at most once

private:
    std::function<void(const std::string&)> fallback_;
};

template <class T>
Engine::Routine ModuleStartUp::RunModuleStartUp(Engine::Component* owner, Request request,
                                                std::function<void(T)> onComplete) {
    fallback_ = std::move(request.fallback);
    EventLogging::AnalyticsEvent::Log(request.moduleName, request.startedEvent, "");
    co_await Engine::NextFrame();
    if (auto* backend = Database::Controller::DatabaseContext::Instance.Get()) {
        // This record is part of `owner`: alive exactly while the handle reads it.
        Engine::Ref<Engine::Component> self(owner);
        ModuleStartUp* startUp = this;
        backend->GET<T>(
            request.route, request.args,
            [self, startUp, complete = std::move(onComplete)](T data) {
                if (!self) return;
                startUp->isInitialized = true;
                if (startUp->hasError && !startUp->fallback_) return;  // the error stays the one outcome
                if (complete) complete(std::move(data));
            },
            [self, startUp](const std::string& error) {
                if (self) startUp->StartUpFailed(error);
            },
            [self, startUp, shown = request.showDecoderMessage ? std::string() : request.loadingErrorText](
                const std::string& decoderMessage) {
                if (self) startUp->StartUpFailed(shown.empty() ? decoderMessage : shown);
            });
    } else {
        Engine::Log::Error(request.moduleName + ": no backend client", owner->Object());
    }
    co_await Engine::WaitSeconds(Module::TIMEOUT);
    if (!isInitialized) StartUpFailed(request.loadingErrorText);
}

template <class T>
Engine::Routine ModuleStartUp::RunModuleStartUp(Engine::Component* owner, Request request, std::shared_ptr<T>& data) {
    std::shared_ptr<T>* target = &data;
    return RunModuleStartUp<T>(owner, std::move(request), [owner, target](T answer) {
        *target = std::make_shared<T>(std::move(answer));
        (*target)->Init();
        if (auto* module = owner->GetComponent<Module>()) module->OnInitializationComplete();
    });
}

}  // namespace Orvalis::ApplicationManagement::Modules
