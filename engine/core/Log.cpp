/*
 * Builds each line once, then passes it under one lock to standard error and to the registered
 * captures. A capture registers in its constructor and leaves in its destructor, so its lifetime
 * decides which lines it collects. gMutex guards the list of captures and the output, while each
 * capture's own mutex guards its lines. Write takes gMutex first and the capture's mutex second;
 * keep that order in new code.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <atomic>
#include <iostream>

#include "engine/core/SceneObject.hpp"

namespace Engine {

namespace {
std::mutex gMutex;
std::vector<LogCapture*> gCaptures;
std::atomic<bool> gEcho{true};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached just for a value outside the enumeration.
    return "info";
}
}  // namespace

void Log::Info(std::string_view text, const SceneObject* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const SceneObject* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const SceneObject* context) { Write(LogLevel::Error, text, context); }

void Log::SetEcho(bool echo) { gEcho = echo; }

void Log::Write(LogLevel level, std::string_view text, const SceneObject* context) {
    // Copies the text before locking, so captures don't depend on the caller's buffer; without a
    // context the name is empty.
    LogLine line{level, std::string(text), context ? context->Name() : std::string()};
    std::lock_guard lock(gMutex);
    if (gEcho) {
        std::cerr << "[" << LevelName(level) << "] " << line.text;
        if (!line.context.empty()) std::cerr << " (" << line.context << ")";
        std::cerr << '\n';
    }
    for (LogCapture* capture : gCaptures) capture->Add(line);
}

LogCapture::LogCapture() {
    std::lock_guard lock(gMutex);
    gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no line is delivered to a capture that is going away.
    std::lock_guard lock(gMutex);
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

void LogCapture::Add(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

// Returns a copy, which the caller can walk while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Counts lines, not occurrences: a line "no, no" counts once for "no". An empty text matches each
// line.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

int LogCapture::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Engine
