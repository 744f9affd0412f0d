#pragma once
// Local preferences: small int, float and string values by key, kept in "prefs.json" in the
// persistent data folder. Values live in memory; Save writes the file atomically (the player
// also saves at quit). An unreadable file is logged, kept aside and replaced by empty
// preferences.
#include <string>

namespace Engine {

class Prefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets the values in memory; the next access reads the file of the current data folder.
    static void Reload();
};

}  // namespace Engine
