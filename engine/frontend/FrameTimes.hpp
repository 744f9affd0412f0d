#pragma once
// Frame costs as a user can read them in the log: the processor time of each drawn frame
// (layout, routines and drawing on the main thread) and the share of the picture it painted
// again, summed up over a stretch of seconds as the median, the 99th percentile and the mean
// share.
#include <string>
#include <vector>

namespace Engine {

class FrameTimes {
public:
    // The calling thread's processor time so far, in milliseconds.
    static double ThreadMilliseconds();

    void Add(double milliseconds, double redrawnShare);
    int Count() const { return static_cast<int>(times_.size()); }
    // "Frame times over the last 5 s: p50 2.1 ms, p99 6.3 ms, 287 frames drawn, 41 % of the
    // picture drawn again a frame"; empty when no frame was drawn. Starts a new stretch.
    std::string Summary(double seconds);

private:
    std::vector<double> times_;
    double shares_ = 0;
};

}  // namespace Engine
