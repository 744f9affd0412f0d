#pragma once
// The "Invoices" value as the settings file holds it: each record's JSON under its id, whether
// it reads as an invoice or not. Its "__type" names the invoice dictionary it stands for.
#include <string>

#include "data/settings/OrderedDictionary.hpp"
#include "engine/json/JsonCodec.hpp"
#include "engine/settings/SettingsTypeName.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Orvalis::User {

struct StoredInvoices {
    OrderedDictionary<std::string, Engine::JsonValue> records;
    bool operator==(const StoredInvoices&) const = default;
};

}  // namespace Orvalis::User

namespace Engine {

template <>
struct JsonCodec<Orvalis::User::StoredInvoices> {
    using Records = Orvalis::OrderedDictionary<std::string, JsonValue>;
    static bool Decode(const JsonValue& in, Orvalis::User::StoredInvoices& out, JsonDecodeContext& ctx) {
        return JsonCodec<Records>::Decode(in, out.records, ctx);
    }
    static JsonValue Encode(const Orvalis::User::StoredInvoices& in, const JsonEncodeOptions& options) {
        return JsonCodec<Records>::Encode(in.records, options);
    }
};

template <>
struct SettingsTypeName<Orvalis::User::StoredInvoices>
    : SettingsDictionaryName<std::string, Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice> {};

}  // namespace Engine
