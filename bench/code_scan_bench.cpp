// Code scanning: reading an EAN-13 in a 1280x720 camera frame and a QR code in a 4000x3000
// photo, and the main thread's frames while the live scanner runs on camera frames (the
// frame goes into the preview texture and a copy to a worker each frame). Targets: a frame
// read under 50 ms on the worker, the photo under 1 s, no main-thread frame over 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/camera/DeviceCamera.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/image/Texture2D.hpp"

using namespace Engine;

namespace {

// `code` pasted `scale` times enlarged into the middle of a width x height frame with a grey
// gradient behind it, as a card held before a camera.
std::vector<Color32> Scene(const Texture2D& code, int width, int height, int scale) {
    std::vector<Color32> frame(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The grey runs from 60 at the top left to 178 at the bottom right; the middle of a
            // 1280x720 frame gets 60 + 40 + 20 = 120.
            auto v = static_cast<std::uint8_t>(60 + (x * 80 / width) + (y * 40 / height));
            frame[static_cast<std::size_t>(y) * width + x] = Color32(v, v, v);
        }
    // Centres the enlarged code, which must fit in the frame, since the loop below does not clip.
    // A 380x160 code at scale 2 covers 760x320, so in 1280x720 it starts at 260, 200.
    int ox = (width - code.Width() * scale) / 2;
    int oy = (height - code.Height() * scale) / 2;
    // Whole-number division repeats each source pixel in a scale x scale square, which keeps the
    // edges hard: at scale 4, columns 0 to 3 all read source column 0.
    for (int y = 0; y < code.Height() * scale; ++y)
        for (int x = 0; x < code.Width() * scale; ++x)
            frame[static_cast<std::size_t>(y + oy) * width + x + ox] = code.GetPixel32(x / scale, y / scale);
    return frame;
}

// Built on the first call and kept until the process ends, so the reference stays valid. Callers
// fetch it before their timed loops. The last digit is the EAN check digit: 20 + 3 * 23 = 89, and
// 1 more makes 90. A new number needs its own, and the comparison in the decode benchmark must
// change with it.
const std::vector<Color32>& EanFrame() {
    static const std::vector<Color32> frame = Scene(*CodeWriter::Draw("4006381333931", CodeFormat::EAN13, 380, 160), 1280, 720, 2);
    return frame;
}

// Twelve million pixels, drawn once and kept like the camera frame.
const std::vector<Color32>& QrPhoto() {
    static const std::vector<Color32> photo = Scene(*CodeWriter::Draw("https://example.org/card/1234567890", CodeFormat::QRCode, 400, 400), 4000, 3000, 4);
    return photo;
}

// The slowest sample decides, not the mean, and reaching the target exactly is a miss: 49 and 51
// ms average 50 and miss a target of 50. The limit also stands in the text of `what`, so both must
// be changed together. An empty list gives zeros instead of a division by zero.
void Report(benchmark::State& state, const std::vector<double>& ms, double target, const char* what) {
    double worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    double mean = 0;
    for (double m : ms) mean += m;
    mean = ms.empty() ? 0 : mean / static_cast<double>(ms.size());
    state.counters["ms_per_decode"] = mean;
    state.counters["max_ms"] = worst;
    state.counters["target_ms"] = target;
    std::string label = std::string(what) + (worst < target ? ": met" : ": missed");
    state.SetLabel(label);
    std::printf("%s: %.1f ms per decode (slowest %.1f ms), target %.0f ms\n", what, mean, worst, target);
}

void BM_DecodeCameraFrameEan13(benchmark::State& state) {
    const std::vector<Color32>& frame = EanFrame();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::optional<DecodedCode> code = CodeReader::Read(1280, 720, frame.data());
        // The sample is taken before the result is checked, so the comparison is not part of it.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!code || code->text != "4006381333931") state.SkipWithError("the EAN-13 was not read");
    }
    Report(state, ms, 50, "1280x720 frame, EAN-13, under 50 ms");
}
BENCHMARK(BM_DecodeCameraFrameEan13)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DecodePhotoQr(benchmark::State& state) {
    const std::vector<Color32>& photo = QrPhoto();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::optional<DecodedCode> code = CodeReader::Read(4000, 3000, photo.data());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // Any result in the QR format counts as read; the text is not compared.
        if (!code || code->format != CodeFormat::QRCode) state.SkipWithError("the QR code was not read");
    }
    Report(state, ms, 1000, "4000x3000 photo, QR, under 1 s");
}
BENCHMARK(BM_DecodePhotoQr)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainThreadWhileScanning(benchmark::State& state) {
    Log::SetEcho(false);
    std::filesystem::path picture = std::filesystem::temp_directory_path() / "orvalis-bench-ean-frame.png";
    {
        Texture2D frame(1280, 720);
        frame.SetPixels32(EanFrame());
        std::vector<std::uint8_t> png = frame.EncodeToPNG();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the camera opens it. Binary mode keeps the PNG bytes from being changed as line ends on
        // Windows.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    Player player;
    std::unique_ptr<DeviceCamera> camera =
        DeviceCamera::Open(std::make_unique<PictureFrameSource>(std::vector<std::filesystem::path>{picture}), CameraFacing::Back);
    if (!camera) {
        state.SkipWithError("the picture camera did not open");
        return;
    }
    auto* decoder = SceneObject::Create("Scanner")->AddComponent<CodeDecodeController>();
    int found = 0;
    // Subscribed before the camera and the decoder start, so the first code found is counted too.
    decoder->OnScanFinished.Subscribe(decoder, [&](const DecodedCode&) { ++found; });
    camera->Play();
    decoder->StartWork();
    std::vector<double> times;
    const auto frameLength = std::chrono::microseconds(16667);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        player.Frame(1.0 / 60);
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // The rest of the frame passes as in the app; the worker reads meanwhile.
        state.PauseTiming();
        // The deadline is measured from this frame's own start. A frame of 4 ms sleeps about 12.7
        // ms; one of 20 ms does not sleep, and the next starts late without catching up.
        std::this_thread::sleep_until(t0 + frameLength);
        state.ResumeTiming();
    }
    // The order matters: stop, wait until no work is in flight, run one last frame outside the
    // samples, and only then read the counts.
    decoder->StopWork();
    while (player.WorkInFlight() > 0) player.WaitForMainThreadWork(20);
    player.Frame(1.0 / 60);
    std::sort(times.begin(), times.end());
    double longest = times.empty() ? 0 : times.back();
    // With 180 samples this is index 178, the second slowest.
    double p99 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["longest_frame_ms"] = longest;
    state.counters["p99_ms"] = p99;
    state.counters["codes_found"] = found;
    state.counters["frames_scanned"] = decoder->FramesScanned();
    state.counters["target_ms"] = 16;
    // Judged by the longest frame, not the p99. The 16 is repeated in the counter, the label and
    // the printed line, which must agree.
    state.SetLabel(longest < 16 ? "no main-thread frame over 16 ms: met" : "no main-thread frame over 16 ms: missed");
    std::printf("scanner running: longest main-thread frame %.2f ms (p99 %.2f ms) over %zu frames, %d frames read, %d codes found; target 16 ms\n",
                longest, p99, times.size(), decoder->FramesScanned(), found);
    std::filesystem::remove(picture);
}
// 180 frames of 16,667 microseconds take about 3 s. Without a fixed count the library would choose
// one from the measured time, which leaves the sleeps out.
BENCHMARK(BM_MainThreadWhileScanning)->Unit(benchmark::kMillisecond)->Iterations(180);

}  // namespace

BENCHMARK_MAIN();
