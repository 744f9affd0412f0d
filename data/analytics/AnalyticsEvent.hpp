#pragma once
// The one call every subsystem uses to record an event: a module name (the module tag or
// "message_inbox"), an event name, a value, and optional ids and names of what it concerns.
// Each event goes to the platform's app-analytics logger and then to the app's own signed
// sender (NimbrelAnalytics) when the scene has one.
#include <optional>
#include <string>

#include "engine/core/Event.hpp"

namespace Orvalis::EventLogging {

// The ids and names an event may carry; every one absent unless given.
struct AnalyticsEventDetails {
    std::optional<int> clientId = std::nullopt;
    std::optional<std::string> clientName = std::nullopt;
    std::optional<int> retailerId = std::nullopt;
    std::optional<std::string> retailerName = std::nullopt;
    std::optional<int> loyaltyProviderId = std::nullopt;
    std::optional<std::string> loyaltyProviderName = std::nullopt;
    std::optional<int> messageId = std::nullopt;
    std::optional<std::string> messageSubject = std::nullopt;
    std::optional<int> offerId = std::nullopt;
    std::optional<std::string> offerName = std::nullopt;
    std::optional<int> catalogId = std::nullopt;
    std::optional<std::string> catalogName = std::nullopt;
    std::optional<int> productId = std::nullopt;
    std::optional<std::string> productName = std::nullopt;
    std::optional<int> retailerStoreId = std::nullopt;
    std::optional<std::string> retailerStoreName = std::nullopt;
    std::optional<int> specialPromotionId = std::nullopt;
    std::optional<std::string> specialPromotionName = std::nullopt;
};

struct AnalyticsEventRecord {
    std::string moduleName;
    std::string eventName;
    std::string value;
    AnalyticsEventDetails details;
};

class AnalyticsEvent {
public:
    static void Log(const std::string& moduleName, const std::string& eventName, const std::string& value,
                    const AnalyticsEventDetails& details = {});

    // A name made fit for an event value: lower case (by Unicode rules, whatever the device's
    // locale), "&" as "and", commas dropped, "/" and " " as "_", then "__" as "_" in one pass.
    static std::string ToFormat(const std::string& s);

    // Every event logged while the current player runs, as Log received it.
    static Engine::Event<const AnalyticsEventRecord&>& OnLogged();
};

}  // namespace Orvalis::EventLogging
