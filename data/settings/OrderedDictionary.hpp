#pragma once
// A dictionary that keeps its entries in the order their keys were first added, as the
// settings file lists them: filters whose order becomes the order of ids in a query, and
// files that are written back with their entries where they were. Lookups walk the entries;
// the dictionaries of user settings are small.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/json/JsonCodec.hpp"
#include "engine/settings/SettingsTypeName.hpp"

namespace Orvalis {

template <class K, class V>
class OrderedDictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // The value under `key`; a new default value at the end when the key is absent.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        return entries_.emplace_back(key, V{}).second;
    }
    // Replaces the value in its place, or adds the entry at the end.
    void insert_or_assign(K key, V value) {
        auto it = find(key);
        if (it != end())
            it->second = std::move(value);
        else
            entries_.emplace_back(std::move(key), std::move(value));
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }

    bool operator==(const OrderedDictionary&) const = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace Orvalis

namespace Engine {

template <class K, class V>
struct JsonCodec<Orvalis::OrderedDictionary<K, V>> : detail::MapCodec<Orvalis::OrderedDictionary<K, V>> {};

template <class K, class V>
struct SettingsTypeName<Orvalis::OrderedDictionary<K, V>> : SettingsDictionaryName<K, V> {};

}  // namespace Engine
