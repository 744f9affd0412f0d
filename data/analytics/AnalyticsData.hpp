/*
 * Defines the data of an analytics event and the order in which its members are written as JSON.
 * Small records for the event, the device, the position and the related ids nest inside
 * AnalyticsData or one of its two derived classes. Each type lists its members in a static
 * JsonFields, which the encoder reads at compile time, while the virtual ToJson lets a sender hold
 * any of the three through a base pointer. A member missing from JsonFields is not written, so a
 * new one must be added in both places.
 */
#pragma once
// The records the analytics sender signs and sends, one per event. A plain record carries
// what happened and to what; every tenth event adds the device's details, and the start-up
// record adds the user's position too. Written with null members left out, the members a
// derived record adds first.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/Decimal.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Nimbrel::Analytics {

// All three are optional because an event may lack some: the start-up record sets only EventName,
// and an empty value is sent as absent.
struct EventInfo {
    std::optional<std::string> ModuleName;
    std::optional<std::string> EventName;
    std::optional<std::string> Value;

    // Pairs each wire name with a member pointer. The wire name is a separate string, so renaming
    // a member leaves the JSON unchanged as long as the string stays.
    static constexpr auto JsonFields() {
        using P = EventInfo;
        return std::tuple{Engine::Field("ModuleName", &P::ModuleName), Engine::Field("EventName", &P::EventName),
                          Engine::Field("Value", &P::Value)};
    }
};

// Members left unset are omitted from the JSON, so a detail the device cannot give does not appear
// as zero.
struct DeviceInfo {
    std::optional<int> ScreenWidth;
    std::optional<int> ScreenHeight;
    std::optional<std::string> Model;
    std::optional<std::string> OS;
    std::optional<std::string> Family;
    std::optional<std::string> AppVersion;
    std::optional<int> SystemRamMB;
    std::optional<int> GraphicsRamMB;  // not known on this platform
    std::optional<std::string> CPU;
    std::optional<std::string> Language;

    // The details of this device and app now.
    static DeviceInfo Current();

    static constexpr auto JsonFields() {
        using P = DeviceInfo;
        return std::tuple{Engine::Field("ScreenWidth", &P::ScreenWidth),   Engine::Field("ScreenHeight", &P::ScreenHeight),
                          Engine::Field("Model", &P::Model),               Engine::Field("OS", &P::OS),
                          Engine::Field("Family", &P::Family),             Engine::Field("AppVersion", &P::AppVersion),
                          Engine::Field("SystemRamMB", &P::SystemRamMB),   Engine::Field("GraphicsRamMB", &P::GraphicsRamMB),
                          Engine::Field("CPU", &P::CPU),                   Engine::Field("Language", &P::Language)};
    }
};

// Each coordinate is absent on its own when its stored text is empty. Decimal keeps the digits as
// decimal values, where a binary float would round them.
struct UserInfo {
    std::optional<Engine::Decimal> Latitude;
    std::optional<Engine::Decimal> Longitude;

    static constexpr auto JsonFields() {
        using P = UserInfo;
        return std::tuple{Engine::Field("Latitude", &P::Latitude), Engine::Field("Longitude", &P::Longitude)};
    }
};

// NimbrelAnalytics::Send fills this by position, not by name, so the declaration order is part of
// the contract. Swapping two members of the same type, such as OfferId and CatalogId, would still
// compile and send the ids under the wrong names.
struct EventDetailInfo {
    std::optional<int> ClientId;
    std::optional<std::string> ClientName;
    std::optional<int> RetailerId;
    std::optional<std::string> RetailerName;
    // Filled from the loyaltyProviderId of the logged event; only the wire name speaks of a card.
    std::optional<int> LoyaltyCardId;
    std::optional<std::string> LoyaltyCardName;
    std::optional<int> MessageId;
    std::optional<std::string> MessageSubject;
    std::optional<int> OfferId;
    std::optional<std::string> OfferName;
    std::optional<int> CatalogId;
    std::optional<std::string> CatalogName;
    std::optional<int> ProductId;
    std::optional<std::string> ProductName;
    std::optional<int> RetailerStoreId;
    std::optional<std::string> RetailerStoreName;
    std::optional<int> SpecialPromotionId;
    std::optional<std::string> SpecialPromotionName;

    static constexpr auto JsonFields() {
        using P = EventDetailInfo;
        return std::tuple{Engine::Field("ClientId", &P::ClientId),
                          Engine::Field("ClientName", &P::ClientName),
                          Engine::Field("RetailerId", &P::RetailerId),
                          Engine::Field("RetailerName", &P::RetailerName),
                          Engine::Field("LoyaltyCardId", &P::LoyaltyCardId),
                          Engine::Field("LoyaltyCardName", &P::LoyaltyCardName),
                          Engine::Field("MessageId", &P::MessageId),
                          Engine::Field("MessageSubject", &P::MessageSubject),
                          Engine::Field("OfferId", &P::OfferId),
                          Engine::Field("OfferName", &P::OfferName),
                          Engine::Field("CatalogId", &P::CatalogId),
                          Engine::Field("CatalogName", &P::CatalogName),
                          Engine::Field("ProductId", &P::ProductId),
                          Engine::Field("ProductName", &P::ProductName),
                          Engine::Field("RetailerStoreId", &P::RetailerStoreId),
                          Engine::Field("RetailerStoreName", &P::RetailerStoreName),
                          Engine::Field("SpecialPromotionId", &P::SpecialPromotionId),
                          Engine::Field("SpecialPromotionName", &P::SpecialPromotionName)};
    }
};

// The plain record and base of the other two. It is held by shared pointer while a missing name is
// looked up, then serialised through the virtual ToJson.
class AnalyticsData {
public:
    virtual ~AnalyticsData() = default;

    std::string HardwId;
    std::string UtcTime;  // "yyyy-MM-dd HH:mm:ss"
    // The type is written with its full namespace because the member has the same name, which
    // would otherwise hide the type inside the class.
    Nimbrel::Analytics::EventInfo EventInfo;
    // Present only when the event carries at least one id; names given without any id are not
    // sent.
    std::optional<Nimbrel::Analytics::EventDetailInfo> EventDetail;

    // The wire form: no indentation, nulls left out.
    virtual std::string ToJson() const;

    static constexpr auto JsonFields() {
        using P = AnalyticsData;
        return std::tuple{Engine::Field("HardwId", &P::HardwId), Engine::Field("UtcTime", &P::UtcTime),
                          Engine::Field("EventInfo", &P::EventInfo), Engine::Field("EventDetail", &P::EventDetail)};
    }
};

class AnalyticsDataWithDeviceInfo : public AnalyticsData {
public:
    std::optional<Nimbrel::Analytics::DeviceInfo> DeviceInfo;

    // Needed although it looks like the base version: the base one would encode the object as
    // AnalyticsData and leave out DeviceInfo.
    std::string ToJson() const override;

    static constexpr auto JsonFields() {
        using P = AnalyticsDataWithDeviceInfo;
        // The class's own field goes in front of the inherited list, giving DeviceInfo, HardwId,
        // UtcTime, EventInfo, EventDetail. The signature is taken over the finished text, so a
        // change of order changes the signature too.
        return std::tuple_cat(std::tuple{Engine::Field("DeviceInfo", &P::DeviceInfo)}, AnalyticsData::JsonFields());
    }
};

// Derives from AnalyticsData directly and declares its own DeviceInfo, so code that looks for
// AnalyticsDataWithDeviceInfo does not match a start-up record.
class AnalyticsDataInitial : public AnalyticsData {
public:
    std::optional<Nimbrel::Analytics::DeviceInfo> DeviceInfo;
    std::optional<Nimbrel::Analytics::UserInfo> UserInfo;

    std::string ToJson() const override;

    static constexpr auto JsonFields() {
        using P = AnalyticsDataInitial;
        // Both extra fields come before the inherited ones, with the device ahead of the position.
        return std::tuple_cat(std::tuple{Engine::Field("DeviceInfo", &P::DeviceInfo), Engine::Field("UserInfo", &P::UserInfo)},
                              AnalyticsData::JsonFields());
    }
};

}  // namespace Nimbrel::Analytics
