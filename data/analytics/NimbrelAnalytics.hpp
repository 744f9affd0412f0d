#pragma once
// The app's own analytics sender: each event becomes one JSON record, signed with the key the
// collection endpoint shares (SHA-256 of the JSON followed by the key, in Base64) and sent as
// one GET to the endpoint's "/analytics/collect". Missing client and retailer names are asked
// of the name cache first. Nothing is queued or retried: an event that cannot go is logged and
// lost. When started (last of the main scene) it sends the start-up record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/analytics/AnalyticsData.hpp"
#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/Decimal.hpp"

namespace Nimbrel::Analytics {

class NimbrelAnalytics : public Engine::Component {
public:
    using Details = Orvalis::EventLogging::AnalyticsEventDetails;

    static inline Engine::Ref<NimbrelAnalytics> Instance;

    // Set on the scene.
    bool globalEnable = true;  // false: records are built and logged, never sent
    bool consoleLogs = true;   // each record's address and JSON, and each success, are logged
    int deviceInfoCounter = 10;
    // Backend configuration with no default: while either is empty nothing is sent. The key
    // is a secret shared with the endpoint and never appears in a log line.
    std::string collectionUrl;
    std::string signingKey;

    static constexpr double CONNECT_TIMEOUT_SECONDS = 10;
    static constexpr long LOW_SPEED_BYTES_PER_SECOND = 1;
    static constexpr double LOW_SPEED_SECONDS = 20;

    // `eventName` carries the module name, `paramName` the event name, `paramValue` the value.
    void Send(const std::string& eventName, const std::string& paramName, const std::string& paramValue,
              const Details& details = {});
    // Completes a missing client or retailer name through the name cache, then sends. The
    // cache calls back here; with `forceSend` the record goes as it is.
    void AttemptSendData(std::shared_ptr<AnalyticsData> data, bool forceSend);
    // The start-up record: device details and the stored position.
    void InitialSend();
    bool CanLog() const { return globalEnable; }

    // Dot-decimal text whatever the device's locale; nothing when missing or not a number.
    static std::optional<Engine::Decimal> GeolocationComponentStringToDecimal(const std::string& text);
    // SHA-256 of the UTF-8 bytes of `json` followed by `key`, in standard Base64.
    static std::string Signature(std::string_view json, std::string_view key);
    // Letters, digits and ! ( ) * - . _ unchanged, a space as "+", every other byte as "%xx"
    // with lower-case hexadecimal digits.
    static std::string UrlEncode(std::string_view text);
    // The endpoint address of a record: base + "/analytics/collect?json=...&sig=...".
    std::string CollectAddress(const std::string& json) const;

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine SendRoutine(std::shared_ptr<AnalyticsData> data);
    bool Configured() const { return !collectionUrl.empty() && !signingKey.empty(); }

    bool unconfiguredReported_ = false;
};

}  // namespace Nimbrel::Analytics
