#pragma once
// A 128-bit identifier, written as 36 characters: lower-case hexadecimal digits in groups
// 8-4-4-4-12 joined by hyphens.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    constexpr Guid() = default;
    // A new random (version 4) identifier.
    static Guid NewGuid();
    // The 36-character form; also 32 digits without hyphens, or the 36 in braces or
    // parentheses; either letter case. Nothing for anything else.
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString() const;
    bool IsEmpty() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    auto operator<=>(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& g) const noexcept;
};
