/*
 * Collects one cost and one redrawn share per frame and turns the stretch into a single line of
 * text, after which it starts empty again.
 */
#include "engine/frontend/FrameTimes.hpp"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine {

double FrameTimes::ThreadMilliseconds() {
    timespec now{};
    // Processor time leaves out the time the thread sleeps or waits, so it is not the frame's
    // length.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameTimes::Add(double milliseconds, double redrawnShare) {
    times_.push_back(milliseconds);
    shares_ += redrawnShare;
}

std::string FrameTimes::Summary(double seconds) {
    if (times_.empty()) return {};
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time at least that share of the frames did not exceed.
    auto rank = [&](double p) {
        // With 287 frames, p50 gives ceil(143.5) = 144, index 143, and p99 gives ceil(284.13) =
        // 285, index 284.
        const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(at, 1, sorted.size()) - 1];
    };
    char line[200];
    std::snprintf(line, sizeof line,
                  "Frame times over the last %.0f s: p50 %.1f ms, p99 %.1f ms, %zu frames drawn, %.0f %% of the picture "
                  "drawn again a frame",
                  seconds, rank(0.5), rank(0.99), sorted.size(), 100.0 * shares_ / static_cast<double>(sorted.size()));
    times_.clear();
    shares_ = 0;
    return line;
}

}  // namespace Engine
