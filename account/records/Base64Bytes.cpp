/*
 * Converts between byte arrays and Base64 text with OpenSSL's block functions, and plugs the
 * decoding into the JSON reader. Both directions work in chunks whose sizes keep Base64 groups
 * whole, so the pieces join up as if converted in one go. The text is checked before OpenSSL sees
 * it, because EVP_DecodeBlock itself tolerates surrounding white space.
 */
#include "account/records/Base64Bytes.hpp"

#include <openssl/evp.h>

namespace Orvalis::ApplicationManagement {

namespace {

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Bytes::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    if (bytes.empty()) return out;
    // Four characters for every started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes: 4 bytes need 8 + 1 = 9. The final resize drops that extra one.
    out.resize(4 * ((bytes.size() + 2) / 3) + 1);
    // EVP_EncodeBlock takes an int length; split so no block overflows it.
    constexpr std::size_t CHUNK = 3u * 1024 * 1024;
    std::size_t written = 0;
    // The chunk size is a multiple of 3, so padding can only appear at the end of the last chunk.
    for (std::size_t at = 0; at < bytes.size(); at += CHUNK) {
        std::size_t length = std::min(CHUNK, bytes.size() - at);
        written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                            bytes.data() + at, static_cast<int>(length)));
    }
    out.resize(written);
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Bytes::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    if (text.empty()) return out;
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // Only the last two places may hold '='. In "TQ==" padding is 2 and the loop checks "TQ"; an
    // '=' anywhere earlier is refused.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Character(text[i])) return std::nullopt;
    // Room for the padding too: "TQ==" decodes to 3 bytes here, and the last resize cuts them to
    // 1.
    out.resize(text.size() / 4 * 3);
    constexpr std::size_t CHUNK = 4u * 1024 * 1024;  // a multiple of 4
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size(); at += CHUNK) {
        std::size_t length = std::min(CHUNK, text.size() - at);
        int n = EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(text.data() + at),
                                static_cast<int>(length));
        if (n < 0) return std::nullopt;
        written += static_cast<std::size_t>(n);
    }
    // EVP_DecodeBlock counts the padding as bytes.
    out.resize(written - padding);
    return out;
}

}  // namespace Orvalis::ApplicationManagement

bool Engine::JsonCodec<Orvalis::ApplicationManagement::Base64Bytes>::Decode(
    const JsonValue& in, Orvalis::ApplicationManagement::Base64Bytes& out, JsonDecodeContext& ctx) {
    // A JSON null reads as an empty array, not as an error. On a failure below, the bytes already
    // in out stay unchanged.
    if (in.is_null()) {
        out.Bytes.clear();
        return true;
    }
    if (!in.is_string()) return ctx.Fail("expected a Base64 text");
    auto bytes = Orvalis::ApplicationManagement::Base64Bytes::Decode(in.get_ref<const std::string&>());
    if (!bytes) return ctx.Fail("not a Base64 text");
    out.Bytes = std::move(*bytes);
    return true;
}
