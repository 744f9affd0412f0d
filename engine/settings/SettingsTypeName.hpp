#pragma once
// The "__type" text written beside each settings value. Readers never rely on it; it tells a
// person (and the account's copy) what a value is.
//   built-in scalars: their short names ("bool", "int", "float", "double", "long", "string", ...)
//   every other type: its full name, "," and the name of the assembly that declares it: "Orvalis"
//   for the app's own types, named after their C++ namespaces ("Orvalis::User::FontSizeGroup" ->
//   "_Orvalis.User.FontSizeGroup"), "mscorlib" for the system's lists, dictionaries and nullables
//   generic arguments: "[[" full name ", " declaring assembly "]]", e.g.
//   "System.Collections.Generic.List`1[[_Orvalis.User.Tag, Orvalis]],mscorlib"
// Files written before the collections named their own assembly end those names with ",Orvalis";
// since readers go by the asked type, both forms load alike.
#include <list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/Guid.hpp"

namespace Engine {

inline constexpr const char* SETTINGS_ASSEMBLY = "Orvalis";
// Declares the scalars and the generic collections.
inline constexpr const char* SETTINGS_SYSTEM_ASSEMBLY = "mscorlib";

namespace detail {
// The C++ type's name with namespaces as dots and the app's root namespace as "_Orvalis".
std::string DotNameOf(const std::type_info& type);
}  // namespace detail

template <class T>
struct SettingsTypeName {
    // Short scalar name, or empty.
    static std::string Short() {
        if constexpr (std::is_same_v<T, bool>) return "bool";
        else if constexpr (std::is_same_v<T, int>) return "int";
        else if constexpr (std::is_same_v<T, unsigned>) return "uint";
        else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) return "long";
        else if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>) return "ulong";
        else if constexpr (std::is_same_v<T, short>) return "short";
        else if constexpr (std::is_same_v<T, unsigned short>) return "ushort";
        else if constexpr (std::is_same_v<T, signed char>) return "sbyte";
        else if constexpr (std::is_same_v<T, unsigned char>) return "byte";
        else if constexpr (std::is_same_v<T, char>) return "char";
        else if constexpr (std::is_same_v<T, float>) return "float";
        else if constexpr (std::is_same_v<T, double>) return "double";
        else if constexpr (std::is_same_v<T, std::string>) return "string";
        else if constexpr (std::is_same_v<T, Decimal>) return "decimal";
        else return "";
    }
    // Full name without assembly.
    static std::string Full() {
        if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
        else if constexpr (std::is_same_v<T, int>) return "System.Int32";
        else if constexpr (std::is_same_v<T, unsigned>) return "System.UInt32";
        else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) return "System.Int64";
        else if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>) return "System.UInt64";
        else if constexpr (std::is_same_v<T, short>) return "System.Int16";
        else if constexpr (std::is_same_v<T, unsigned short>) return "System.UInt16";
        else if constexpr (std::is_same_v<T, signed char>) return "System.SByte";
        else if constexpr (std::is_same_v<T, unsigned char>) return "System.Byte";
        else if constexpr (std::is_same_v<T, char>) return "System.Char";
        else if constexpr (std::is_same_v<T, float>) return "System.Single";
        else if constexpr (std::is_same_v<T, double>) return "System.Double";
        else if constexpr (std::is_same_v<T, std::string>) return "System.String";
        else if constexpr (std::is_same_v<T, Decimal>) return "System.Decimal";
        else if constexpr (std::is_same_v<T, DateTime>) return "System.DateTime";
        else if constexpr (std::is_same_v<T, Guid>) return "System.Guid";
        else if constexpr (std::is_same_v<T, Vector2>) return "Engine.Vector2";
        else if constexpr (std::is_same_v<T, Vector3>) return "Engine.Vector3";
        else return detail::DotNameOf(typeid(T));
    }
    // A generic argument: "Full, assembly".
    static std::string Qualified() { return Full() + ", " + Assembly(); }
    static std::string Assembly() {
        if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, Guid>) return SETTINGS_SYSTEM_ASSEMBLY;
        else return Short().empty() ? SETTINGS_ASSEMBLY : SETTINGS_SYSTEM_ASSEMBLY;
    }
    // What "__type" says.
    static std::string Name() { return Short().empty() ? Full() + "," + Assembly() : Short(); }
};

template <class T, class A>
struct SettingsTypeName<std::vector<T, A>> {
    static std::string Short() { return ""; }
    static std::string Full() { return "System.Collections.Generic.List`1[[" + SettingsTypeName<T>::Qualified() + "]]"; }
    static std::string Qualified() { return Full() + ", " + SETTINGS_SYSTEM_ASSEMBLY; }
    static std::string Name() { return Full() + "," + SETTINGS_SYSTEM_ASSEMBLY; }
};
template <class T, class A>
struct SettingsTypeName<std::list<T, A>> : SettingsTypeName<std::vector<T>> {};

template <class K, class V>
struct SettingsDictionaryName {
    static std::string Short() { return ""; }
    static std::string Full() {
        return "System.Collections.Generic.Dictionary`2[[" + SettingsTypeName<K>::Qualified() + "],[" +
               SettingsTypeName<V>::Qualified() + "]]";
    }
    static std::string Qualified() { return Full() + ", " + SETTINGS_SYSTEM_ASSEMBLY; }
    static std::string Name() { return Full() + "," + SETTINGS_SYSTEM_ASSEMBLY; }
};
template <class K, class V, class C, class A>
struct SettingsTypeName<std::map<K, V, C, A>> : SettingsDictionaryName<K, V> {};
template <class K, class V, class H, class E, class A>
struct SettingsTypeName<std::unordered_map<K, V, H, E, A>> : SettingsDictionaryName<K, V> {};

template <class T>
struct SettingsTypeName<std::optional<T>> {
    static std::string Short() { return ""; }
    static std::string Full() { return "System.Nullable`1[[" + SettingsTypeName<T>::Qualified() + "]]"; }
    static std::string Qualified() { return Full() + ", " + SETTINGS_SYSTEM_ASSEMBLY; }
    static std::string Name() { return Full() + "," + SETTINGS_SYSTEM_ASSEMBLY; }
};

}  // namespace Engine
