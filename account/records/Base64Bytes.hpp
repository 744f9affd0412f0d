#pragma once
// A byte array as the account API carries it: one standard Base64 text (with padding, no line
// breaks). Reading takes the same form; anything else is refused, not patched up.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonCodec.hpp"

namespace Orvalis::ApplicationManagement {

struct Base64Bytes {
    std::vector<std::uint8_t> Bytes;

    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Nothing for a text that is not whole, padded standard Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Orvalis::ApplicationManagement

template <>
struct Engine::JsonCodec<Orvalis::ApplicationManagement::Base64Bytes> {
    static bool Decode(const JsonValue& in, Orvalis::ApplicationManagement::Base64Bytes& out, JsonDecodeContext& ctx);
    static JsonValue Encode(const Orvalis::ApplicationManagement::Base64Bytes& in, const JsonEncodeOptions&) {
        return Orvalis::ApplicationManagement::Base64Bytes::Encode(in.Bytes);
    }
};
