/*
 * Makes, reads, writes and hashes 16-byte identifiers. Text and bytes run in the same order, two
 * hexadecimal digits to a byte, so what ToString writes Parse reads back to an equal value.
 * NewGuid draws from one generator shared by all callers.
 */
#include "engine/json/Guid.hpp"

#include <mutex>
#include <random>

namespace Engine {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Guid Guid::NewGuid() {
    // Both statics are set up once, on the first call; the mutex is needed because drawing from
    // the generator changes its state.
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    Guid g;
    {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < 16; i += 8) {
            std::uint64_t r = generator();
            for (std::size_t k = 0; k < 8; ++k) g.bytes_[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
        }
    }
    g.bytes_[6] = static_cast<std::uint8_t>((g.bytes_[6] & 0x0F) | 0x40);  // version 4
    g.bytes_[8] = static_cast<std::uint8_t>((g.bytes_[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // 38 is the 36-character form plus a matching pair; 32 digits inside braces make 34 and fail
    // the size check below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;
    Guid g;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        std::size_t index = nibble / 2;
        // The even digit sets the high half and clears the low, the odd one fills it: "a7" gives
        // 0xA0, then 0xA7.
        g.bytes_[index] = static_cast<std::uint8_t>(nibble % 2 == 0 ? v << 4 : (g.bytes_[index] | v));
        ++nibble;
    }
    return g;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 yield the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Guid::IsEmpty() const {
    for (auto b : bytes_)
        if (b) return false;
    return true;
}

}  // namespace Engine

std::size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& g) const noexcept {
    std::size_t h = 1469598103934665603ULL;
    for (auto b : g.Bytes()) h = (h ^ b) * 1099511628211ULL;
    return h;
}
