#pragma once
// Small list, dictionary, string and random-number operations used all over the app.
// Lists are any indexable sequence with insert/erase (std::vector, std::deque); random
// generators are standard engines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>

class ExtensionMethods {
public:
    // Takes the element at fromIndex out and inserts it at toIndex (counted after the removal).
    template <class List>
    static void Move(List& list, std::size_t fromIndex, std::size_t toIndex) {
        auto item = std::move(list[fromIndex]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(fromIndex));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(toIndex), std::move(item));
    }

    template <class List>
    static void Swap(List& list, std::size_t indexA, std::size_t indexB) {
        using std::swap;
        swap(list[indexA], list[indexB]);
    }

    // Swaps each element i with one at a random index in i .. count - 1.
    template <class List, class Random>
    static void Shuffle(List& list, Random& random) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, count - 1);
            Swap(list, i, pick(random));
        }
    }
    // The same with a new generator seeded from the clock.
    template <class List>
    static void Shuffle(List& list) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        Shuffle(list, random);
    }

    template <class Map, class K, class V>
    static void AddOrUpdate(Map& dictionary, K&& key, V&& value) {
        dictionary.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }

    template <class List, class V>
    static void AddIfNotExisting(List& list, const V& value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    }

    // minValue + (maxValue - minValue) x a uniform number in [0, 1).
    template <class Random>
    static float Next(Random& random, float minValue, float maxValue) {
        return minValue + (maxValue - minValue) * static_cast<float>(UnitInterval(random));
    }
    template <class Random>
    static double NextDouble(Random& random, double minValue, double maxValue) {
        return minValue + (maxValue - minValue) * UnitInterval(random);
    }

    // The first maxLength characters (code points, so a letter is never cut in half).
    static std::string CapLength(std::string_view s, std::size_t maxLength);

    // White space removed at both ends, at the start or at the end; an empty text stays empty.
    static std::string TryTrim(std::string_view s);
    static std::string TryTrimStart(std::string_view s);
    static std::string TryTrimEnd(std::string_view s);

private:
    template <class Random>
    static double UnitInterval(Random& random) {
        // generate_canonical may round up to 1.0 on some generators; keep the interval open.
        double v = std::generate_canonical<double, 53>(random);
        return v < 1.0 ? v : std::nextafter(1.0, 0.0);
    }
};
