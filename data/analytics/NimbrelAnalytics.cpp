/*
 * Turns logged events into signed GET requests to the collection address. Send builds a record and
 * hands it to AttemptSendData, which may first pass it to the runtime cache to have a missing
 * client or retailer name filled in. The cache's callback leads back into AttemptSendData, and
 * SendRoutine then serialises, signs and sends the record. The start-up event skips the name
 * lookup and goes straight to SendRoutine. One component at a time is registered as Instance, and
 * its counter decides which records carry device details.
 */
#include "data/analytics/NimbrelAnalytics.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cctype>

#include "data/analytics/RuntimeDataCacheManagerSingleton.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/net/WebRequest.hpp"

namespace Nimbrel::Analytics {

namespace {

std::optional<std::string> NonEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Stamps the record when it is built, so the time is that of the event even if a name lookup
// delays the sending.
void Fill(AnalyticsData& data) {
    data.HardwId = Engine::DeviceInfo::UniqueIdentifier();
    data.UtcTime = Engine::DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
}

}  // namespace

void NimbrelAnalytics::Awake() {
    // The first component to wake keeps the place; a later one does not replace it.
    if (!Instance) Instance = this;
}

void NimbrelAnalytics::Start() { InitialSend(); }

void NimbrelAnalytics::OnDestroy() {
    // Only the registered component clears the pointer, so destroying a duplicate leaves the
    // working one in place.
    if (Instance.Get() == this) Instance = nullptr;
}

// The first argument becomes ModuleName and the second EventName, which matches the order
// AnalyticsEvent::Log passes them in.
void NimbrelAnalytics::Send(const std::string& eventName, const std::string& paramName, const std::string& paramValue,
                            const Details& d) {
    deviceInfoCounter += 1;
    if (auto* cache = ::RuntimeDataCacheManagerSingleton::Instance.Get()) {
        // Names that arrive with an id are remembered, so a later event with only the id can be
        // completed. Empty names are skipped so they do not overwrite a known one.
        if (d.clientId && d.clientName && !d.clientName->empty()) cache->CacheClientName(*d.clientId, *d.clientName);
        if (d.retailerId && d.retailerName && !d.retailerName->empty())
            cache->CacheRetailerName(*d.retailerId, *d.retailerName);
    }

    std::shared_ptr<AnalyticsData> data;
    // The counter was raised above, so after a reset nine calls send plain records and the tenth
    // reaches 10, adds the device details and starts again from 0.
    if (deviceInfoCounter > 9) {
        deviceInfoCounter = 0;
        auto withDevice = std::make_shared<AnalyticsDataWithDeviceInfo>();
        withDevice->DeviceInfo = DeviceInfo::Current();
        data = withDevice;
    } else {
        data = std::make_shared<AnalyticsData>();
    }
    Fill(*data);
    data->EventInfo.ModuleName = eventName;
    data->EventInfo.EventName = paramName;
    data->EventInfo.Value = NonEmpty(paramValue);

    bool anyId = d.clientId || d.retailerId || d.loyaltyProviderId || d.messageId || d.offerId || d.catalogId ||
                 d.productId || d.retailerStoreId || d.specialPromotionId;
    if (anyId) {
        // Positional: the values must stay in the member order of EventDetailInfo.
        data->EventDetail = EventDetailInfo{d.clientId,          d.clientName,          d.retailerId,
                                            d.retailerName,      d.loyaltyProviderId,   d.loyaltyProviderName,
                                            d.messageId,         d.messageSubject,      d.offerId,
                                            d.offerName,         d.catalogId,           d.catalogName,
                                            d.productId,         d.productName,         d.retailerStoreId,
                                            d.retailerStoreName, d.specialPromotionId,  d.specialPromotionName};
    }
    AttemptSendData(std::move(data), false);
}

// Starts the sending, or leaves it to the cache's callback when a name is missing. With forceSend
// true the checks are skipped and the record goes out as it is, which ends the waiting for a name
// that was not found.
void NimbrelAnalytics::AttemptSendData(std::shared_ptr<AnalyticsData> data, bool forceSend) {
    if (!data) return;
    if (!forceSend && data->EventDetail) {
        const EventDetailInfo& detail = *data->EventDetail;
        auto* cache = ::RuntimeDataCacheManagerSingleton::Instance.Get();
        // The callback may run after this component is destroyed, so it goes through a Ref and
        // drops the event when that yields null.
        Engine::Ref<NimbrelAnalytics> self(this);
        auto callback = [self](std::shared_ptr<AnalyticsData> waiting, bool force) {
            if (NimbrelAnalytics* sender = self.Get()) sender->AttemptSendData(std::move(waiting), force);
        };
        // Without a cache on the scene a missing name cannot be found; the event goes without it.
        if (cache && detail.ClientId && detail.ClientName.value_or("").empty()) {
            // Returning here prevents a second send, since the callback takes over. If it comes
            // back without force, the checks run again, so a record lacking both names can pass
            // through the retailer lookup next.
            cache->SetClientNameForNimAnalytics(*detail.ClientId, data, callback);
            return;
        }
        if (cache && detail.RetailerId && detail.RetailerName.value_or("").empty()) {
            cache->SetRetailerNameForNimAnalytics(*detail.RetailerId, data, callback);
            return;
        }
    }
    StartRoutine(SendRoutine(std::move(data)), "AnalyticsSend");
}

// Leaves ModuleName and EventDetail absent and does not touch the counter, so the start-up event
// does not count towards the tenth.
void NimbrelAnalytics::InitialSend() {
    auto data = std::make_shared<AnalyticsDataInitial>();
    Fill(*data);
    data->EventInfo.EventName = "application_start";
    data->DeviceInfo = DeviceInfo::Current();
    data->UserInfo = UserInfo{GeolocationComponentStringToDecimal(Engine::Prefs::GetString("Geolocation_Lat")),
                              GeolocationComponentStringToDecimal(Engine::Prefs::GetString("Geolocation_Lon"))};
    StartRoutine(SendRoutine(std::move(data)), "AnalyticsSend");
}

std::optional<Engine::Decimal> NimbrelAnalytics::GeolocationComponentStringToDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return Engine::Decimal::Parse(text);
}

// Base64 of the SHA-256 digest over the JSON followed directly by the key. The order of the two
// updates is part of the result. A failed digest step gives an empty string.
std::string NimbrelAnalytics::Signature(std::string_view json, std::string_view key) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(context, json.data(), json.size()) == 1 &&
              EVP_DigestUpdate(context, key.data(), key.size()) == 1 &&
              EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok || length != SHA256_DIGEST_LENGTH) return {};
    // Base64 writes 4 characters for each started group of 3 bytes: 32 bytes make 11 groups, so 44
    // characters plus the terminating zero that EVP_EncodeBlock adds. The returned length leaves
    // that zero out.
    unsigned char text[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    int written = EVP_EncodeBlock(text, digest, SHA256_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(written));
}

// Works byte by byte, so a UTF-8 letter yields one escape per byte: "č" becomes "%c4%8d".
// Reserving three times the length covers the worst case without reallocation.
std::string NimbrelAnalytics::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // The test for c < 0x80 comes first so that isalnum, which depends on the locale, cannot
        // let a byte of a multi-byte letter through.
        bool plain = (c < 0x80 && std::isalnum(c)) || c == '!' || c == '(' || c == ')' || c == '*' || c == '-' ||
                     c == '.' || c == '_';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string NimbrelAnalytics::CollectAddress(const std::string& json) const {
    std::string base = collectionUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The signature covers the JSON as it was before URL encoding. It is encoded as well, because
    // Base64 may contain "+", "/" and "=", which have their own meaning in a query.
    return base + "/analytics/collect?json=" + UrlEncode(json) + "&sig=" + UrlEncode(Signature(json, signingKey));
}

// Takes the record by value, so the coroutine keeps it alive after the caller has returned.
Engine::Routine NimbrelAnalytics::SendRoutine(std::shared_ptr<AnalyticsData> data) {
    if (!Configured()) {
        if (!unconfiguredReported_) {
            // Set before the warning so that it appears once per component, not for every event.
            unconfiguredReported_ = true;
            Engine::Log::Warning(
                "Analytics: no collection endpoint or signing key is configured; events are not sent", Object());
        }
        co_return;
    }
    std::string json = data->ToJson();
    std::string address = CollectAddress(json);
    if (consoleLogs) Engine::Log::Info("ANALYTICS EVENT: " + address + "\n\nRAW JSON: " + json + "\n", Object());
    // Checked after the console output, so with sending switched off the finished address can
    // still be logged.
    if (!globalEnable) co_return;

    Engine::WebRequest request = Engine::WebRequest::Get(address);
    // Starts from the request's existing limits, so those not set here keep their values.
    Engine::TransferLimits limits = request.Limits();
    limits.connectTimeout = CONNECT_TIMEOUT_SECONDS;
    limits.lowSpeedBytes = LOW_SPEED_BYTES_PER_SECOND;
    limits.lowSpeedTime = LOW_SPEED_SECONDS;
    request.SetLimits(limits);
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) {
        // Prefers the server's answer as the explanation and falls back to the request's error
        // text when the body is empty. The event is not sent again.
        Engine::Log::Error("--> Error (" + std::string(Engine::ResultName(request.Result())) + " " +
                               std::to_string(request.ResponseCode()) + "): " +
                               (request.Text().empty() ? request.Error() : request.Text()),
                           Object());
    } else if (consoleLogs) {
        Engine::Log::Info("--> Success (" + std::to_string(request.ResponseCode()) + "): " + request.Text(), Object());
    }
}

}  // namespace Nimbrel::Analytics
