#pragma once
// Names of enumeration values, for the enums that are read by name as well as by number.
// An enum opts in with a function found next to it (same namespace):
//   constexpr auto JsonEnumNames(RetailerType) {
//       return std::array{Engine::EnumName{RetailerType::RetailerChain, "RetailerChain"}, ...};
//   }
#include <optional>
#include <string_view>
#include <type_traits>

namespace Engine {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};
// Spelled out for compilers without deduction for aggregates (clang 14).
template <class E>
EnumName(E, const char*) -> EnumName<E>;
template <class E>
EnumName(E, std::string_view) -> EnumName<E>;

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) { JsonEnumNames(e); };

namespace detail {
inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace detail

// The value named `name`: exact match first, then ignoring case.
template <HasEnumNames E>
std::optional<E> EnumFromName(std::string_view name) {
    constexpr auto names = JsonEnumNames(E{});
    for (const auto& entry : names)
        if (entry.name == name) return entry.value;
    for (const auto& entry : names)
        if (detail::AsciiEqualsIgnoreCase(entry.name, name)) return entry.value;
    return std::nullopt;
}

// The name of `value`; empty when it has none.
template <HasEnumNames E>
std::string_view EnumToName(E value) {
    constexpr auto names = JsonEnumNames(E{});
    for (const auto& entry : names)
        if (entry.value == value) return entry.name;
    return {};
}

}  // namespace Engine
