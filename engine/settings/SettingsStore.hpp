#pragma once
// The settings file store: typed values under keys of one file, by default "UserPrefs.orvalis"
// in the persistent data folder.
//
// Layout: one JSON object, tab-indented, one member per key, each {"__type", "value"}:
//   {
//   	"favorites" : {
//   		"__type" : "System.Collections.Generic.List`1[[System.String, mscorlib]],mscorlib",
//   		"value" : [
//   			"a1b2"
//   		]
//   	}
//   }
// Inside "value": lists are arrays; dictionaries are brace blocks whose keys are written like
// values (numbers bare, texts quoted, a 2D vector as the bracketed pair [x,y]); records are
// brace blocks of their declared fields (JsonFields) by name in declaration order, nulls
// written; enums are numbers; floats the shortest text that reads back as the same float;
// decimals their exact digits; dates the seven-digit round-trip form ("2024-01-02T03:04:05.0000000Z").
// "__type" follows SettingsTypeName; the reader ignores it and reads the type it is asked for.
//
// Every write goes through AtomicFile (temporary file, flush, rename), so the file on disk is
// always the old one or the new one. Keys not touched by a write keep their text as it was.
// A value that cannot be read as the asked type is an error for that key alone. A file that
// cannot be read at all (also one whose member keys are not text that can be written back as
// read: invalid UTF-8, a lone surrogate escape) is an error for every read; the next write moves it aside as
// "<name>.bad-<n>" (kept, never read again) and starts a new file.
// Between BeginBatch and EndBatch writes collect in memory and EndBatch writes the file once.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/json/JsonRecord.hpp"
#include "engine/settings/SettingsText.hpp"
#include "engine/settings/SettingsTypeName.hpp"

namespace Engine {

class SettingsStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "UserPrefs.orvalis";

    // A store for `fileName` inside `folder`; an empty folder means the persistent data folder
    // as it is at each access (tests move it).
    explicit SettingsStore(std::string fileName = DEFAULT_FILE_NAME, std::filesystem::path folder = {});

    // The store every caller shares unless told otherwise.
    static SettingsStore& Default();

    void SetFileName(std::string fileName);
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path FilePath() const;

    // The value under `key`; `defaultValue` when the file or the key does not exist; an error
    // when the stored value cannot be read as T or the file cannot be read.
    template <class T>
    JsonResult<T> Load(const std::string& key, T defaultValue) {
        const JsonValue* value = nullptr;
        std::string error;
        switch (Find(key, value, error)) {
            case Lookup::Absent:
                return JsonResult<T>::Success(std::move(defaultValue));
            case Lookup::Error:
                return JsonResult<T>::Failure(std::move(error));
            case Lookup::Found:
                break;
        }
        T result{};
        JsonDecodeContext ctx;
        if (!JsonCodec<T>::Decode(*value, result, ctx))
            return JsonResult<T>::Failure("settings key \"" + key + "\" is not a " + SettingsTypeName<T>::Name() + ": " +
                                          ctx.Error());
        return JsonResult<T>::Success(std::move(result));
    }
    // As above, but an absent key is an error too.
    template <class T>
    JsonResult<T> Load(const std::string& key) {
        if (!KeyExists(key)) return JsonResult<T>::Failure("settings key \"" + key + "\" does not exist");
        return Load<T>(key, T{});
    }

    // Stores `value` under `key` (replacing or adding it) and writes the file, unless a batch
    // is open. Returns the error text of a failed write; the file is then as it was.
    template <class T>
    std::optional<std::string> Save(const std::string& key, const T& value) {
        JsonEncodeOptions options;
        options.writeNulls = true;
        options.rawKeys = true;
        options.exactDecimals = true;
        options.roundTripDates = true;
        return Put(key, SettingsTypeName<T>::Name(), JsonCodec<T>::Encode(value, options));
    }

    bool KeyExists(const std::string& key);
    bool FileExists() const;
    std::vector<std::string> Keys();
    // Removes `key` and writes the file; nothing to do when it is absent.
    std::optional<std::string> DeleteKey(const std::string& key);
    // Removes the whole file.
    std::optional<std::string> DeleteFile();

    // The whole file as text (pending batch changes included); nothing when there is no file.
    std::optional<std::string> LoadRawString();
    // Replaces the whole file with `text`, which must be a settings object; other text is
    // refused and the file kept. Changes pending in a batch are dropped.
    std::optional<std::string> SaveRaw(std::string_view text);

    void BeginBatch();
    // Writes the file once if anything changed since BeginBatch (outermost batch only).
    std::optional<std::string> EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }

    // Forgets what was read, so the next access reads the file again.
    void Invalidate();

    // RAII batch: ends (and writes) when it goes out of scope.
    class Batch {
    public:
        explicit Batch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

private:
    enum class Lookup { Found, Absent, Error };
    struct Entry {
        std::string key;
        std::string text;  // the member's value as written in the file
        std::optional<JsonValue> value;  // its "value", parsed on first use
        std::string parseError;
    };
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };

    Lookup Find(const std::string& key, const JsonValue*& value, std::string& error);
    std::optional<std::string> Put(const std::string& key, const std::string& typeName, const JsonValue& value);
    // Brings the cache up to date with the file (not while a batch holds changes).
    void Refresh();
    Stamp StampOf(const std::filesystem::path& path) const;
    std::string Serialize() const;
    std::optional<std::string> Commit();
    Entry* FindEntry(const std::string& key);
    void AddEntry(Entry entry);
    void ClearEntries();

    std::string fileName_;
    std::filesystem::path folder_;
    std::filesystem::path loadedPath_;
    Stamp loadedStamp_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // key -> position in entries_
    std::string fileError_;  // why the file could not be read
    int batchDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
