#pragma once
// The engine's log: information, warning and error lines, written to standard error and
// open to capture by tests (many screens fix the exact texts they log).
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context;  // name of the object the line is about, or empty
};

class Log {
public:
    static void Info(std::string_view text, const SceneObject* context = nullptr);
    static void Warning(std::string_view text, const SceneObject* context = nullptr);
    static void Error(std::string_view text, const SceneObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);

    // Whether lines also go to standard error (on by default; tests may turn it off).
    static void SetEcho(bool echo);
};

// Collects every line logged while it lives (nested captures all see the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Lines containing `text`, of any level or of the given one.
    int Count(std::string_view text) const;
    int Count(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    bool Contains(std::string_view text, LogLevel level) const { return Count(text, level) > 0; }
    void Clear();

private:
    friend class Log;
    void Add(const LogLine& line);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace Engine
