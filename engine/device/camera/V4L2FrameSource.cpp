/*
 * Streams RGB pictures from a V4L2 device through memory-mapped buffers. Open picks a device and
 * Configure settles format and buffers; Start queues the buffers and launches CaptureLoop on its
 * own thread. That thread converts each picture into a private frame and swaps it into latest_
 * under mutex_, where Poll swaps it out again, so a frame not polled in time is replaced by a
 * newer one. Stop joins the thread before the stream is turned off, and Close calls Stop before it
 * unmaps the buffers the thread reads.
 */
#include "engine/device/camera/V4L2FrameSource.hpp"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/mman.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.hpp"

namespace Engine {

namespace {

// A signal can interrupt the call before it has done anything; it is then repeated, so callers see
// only real failures.
int Ioctl(int fd, unsigned long request, void* arg) {
    int result;
    do {
        result = v4l2_ioctl(fd, request, arg);
    } while (result == -1 && errno == EINTR);
    return result;
}

// Has to be called straight after the failing call. errno is copied first because building the
// strings may change it.
std::string Reason(const char* what) {
    int code = errno;
    if (code == EBUSY) return std::string(what) + ": the camera is busy (another program uses it)";
    return std::string(what) + ": " + std::strerror(code);
}

// video0 < video2 < video10
bool DeviceOrder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string na = a.filename().string();
    std::string nb = b.filename().string();
    // The shorter name goes first, which orders the numbers by value: video2 has 6 characters and
    // video10 has 7. Plain text order would put video10 first, as '1' sorts before '2'.
    if (na.size() != nb.size()) return na.size() < nb.size();
    return na < nb;
}

constexpr int BUFFER_COUNT = 4;

}  // namespace

V4L2FrameSource::V4L2FrameSource(std::filesystem::path deviceFolder) : folder_(std::move(deviceFolder)) {}

V4L2FrameSource::~V4L2FrameSource() { Close(); }

std::vector<std::filesystem::path> V4L2FrameSource::CaptureDevices(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> devices;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) != 0) continue;
        int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability caps{};
        // capabilities describes the whole physical device, device_caps just the node that was
        // opened. Where the driver fills in device_caps it decides; otherwise a node of the same
        // camera that captures no video would count as a camera and shift the index Open picks by.
        bool capture = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
                       ((caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities) &
                           V4L2_CAP_VIDEO_CAPTURE &&
                       ((caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities) &
                           V4L2_CAP_STREAMING;
        ::close(fd);
        if (capture) devices.push_back(entry.path());
    }
    std::sort(devices.begin(), devices.end(), DeviceOrder);
    return devices;
}

bool V4L2FrameSource::Open(CameraFacing facing, std::string& error) {
    Close();
    std::vector<std::filesystem::path> devices = CaptureDevices(folder_);
    if (devices.empty()) {
        error = "no camera";
        return false;
    }
    device_ = facing == CameraFacing::Front && devices.size() > 1 ? devices[1] : devices[0];
    // Opened through libv4l2, unlike in CaptureDevices, because the pixel conversion works only on
    // calls made through that library. Non-blocking mode lets a dequeue without a filled buffer
    // return EAGAIN instead of waiting.
    fd_ = v4l2_open(device_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = Reason(device_.c_str());
        return false;
    }
    if (!Configure(error)) {
        // Configure may fail halfway; buffers_ lists just the mappings made so far, so Close
        // undoes exactly those.
        Close();
        return false;
    }
    return true;
}

bool V4L2FrameSource::Configure(std::string& error) {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = WANTED_WIDTH;
    format.fmt.pix.height = WANTED_HEIGHT;
    // libv4l2 converts whatever the device gives (YUYV, MJPEG, ...) into this.
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may change the size and format to what it supports and writes them back into the
    // struct, so the values are read from there afterwards and not from the wanted ones.
    if (Ioctl(fd_, VIDIOC_S_FMT, &format) < 0) {
        error = Reason("VIDIOC_S_FMT");
        return false;
    }
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
        error = "the camera offers no picture format we can convert";
        return false;
    }
    width_ = static_cast<int>(format.fmt.pix.width);
    height_ = static_cast<int>(format.fmt.pix.height);
    // Rows may be padded. At 1280 pixels a row holds 3840 bytes: a reported 3904 is kept as the
    // stride, while 0 is raised to 3840.
    stride_ = std::max<int>(static_cast<int>(format.fmt.pix.bytesperline), width_ * 3);

    v4l2_requestbuffers request{};
    request.count = BUFFER_COUNT;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &request) < 0) {
        error = Reason("VIDIOC_REQBUFS");
        return false;
    }
    // The driver writes the number of buffers it granted into count, which may differ from the
    // number asked for.
    for (unsigned i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) < 0) {
            error = Reason("VIDIOC_QUERYBUF");
            return false;
        }
        void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = Reason("mmap");
            return false;
        }
        buffers_.push_back({start, buffer.length});
    }
    capabilities_.torch = HasControl(V4L2_CID_FLASH_LED_MODE);
    capabilities_.focus = HasControl(V4L2_CID_AUTO_FOCUS_START) || HasControl(V4L2_CID_FOCUS_AUTO);
    return true;
}

bool V4L2FrameSource::HasControl(unsigned id) const {
    v4l2_queryctrl query{};
    query.id = id;
    return Ioctl(fd_, VIDIOC_QUERYCTRL, &query) == 0 && !(query.flags & V4L2_CTRL_FLAG_DISABLED);
}

bool V4L2FrameSource::SetControl(unsigned id, int value) {
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return Ioctl(fd_, VIDIOC_S_CTRL, &control) == 0;
}

void V4L2FrameSource::ReleaseBuffers() {
    for (Buffer& buffer : buffers_) v4l2_munmap(buffer.start, buffer.length);
    buffers_.clear();
}

void V4L2FrameSource::Close() {
    // Joins the capture thread, which still reads the mappings and the descriptor released below.
    Stop();
    if (fd_ >= 0) {
        ReleaseBuffers();
        v4l2_close(fd_);
        fd_ = -1;
    }
    width_ = height_ = 0;
    capabilities_ = {};
}

bool V4L2FrameSource::Start(std::string& error) {
    if (fd_ < 0) {
        error = "camera not open";
        return false;
    }
    if (streaming_) return true;
    // The driver fills only queued buffers, and turning the stream off takes them all out of its
    // queue, so each Start queues the whole set again.
    for (unsigned i = 0; i < buffers_.size(); ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0) {
            error = Reason("VIDIOC_QBUF");
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) < 0) {
        error = Reason("VIDIOC_STREAMON");
        return false;
    }
    // Set before the thread exists, since CaptureLoop ends as soon as it reads false.
    streaming_ = true;
    capture_ = std::thread([this] { CaptureLoop(); });
    return true;
}

void V4L2FrameSource::Stop() {
    if (!streaming_) return;
    streaming_ = false;
    // The loop checks the flag at least about every 100 ms when no frames come, which bounds this
    // wait. The thread may already have returned after a failed dequeue; it still has to be
    // joined.
    if (capture_.joinable()) capture_.join();
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    std::lock_guard lock(mutex_);
    // Drops a frame left unpolled, so that the first Poll after a restart does not deliver a
    // picture from before the stop.
    fresh_ = false;
}

void V4L2FrameSource::CaptureLoop() {
    CameraFrame work{width_, height_, std::vector<Color32>(static_cast<std::size_t>(width_) * height_)};
    while (streaming_) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd_, &fds);
        timeval timeout{0, 100 * 1000};
        int ready = ::select(fd_ + 1, &fds, nullptr, nullptr, &timeout);
        // A timeout or a failed select goes back to the loop condition, where a Stop is noticed.
        if (ready <= 0) continue;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) < 0) {
            if (errno == EAGAIN) continue;
            Log::Error("V4L2: " + Reason("VIDIOC_DQBUF"));
            return;
        }
        const auto* rgb = static_cast<const std::uint8_t*>(buffers_[buffer.index].start);
        // The last row needs no padding behind it: with 720 rows, a stride of 3904 and 3840 bytes
        // of pixels, that is 3904 * 719 + 3840 = 2810816 bytes. A picture that is not converted
        // still has its buffer queued again below.
        std::size_t needed = static_cast<std::size_t>(stride_) * (height_ - 1) + static_cast<std::size_t>(width_) * 3;
        if (buffer.bytesused >= needed || buffers_[buffer.index].length >= needed) {
            for (int y = 0; y < height_; ++y) {
                // The device sends rows top-down; textures keep them bottom-up.
                const std::uint8_t* in = rgb + static_cast<std::size_t>(y) * stride_;
                // Of 720 rows, input row 0 goes to output row 719 and input row 719 to output row
                // 0.
                Color32* out = work.pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * width_;
                for (int x = 0; x < width_; ++x, in += 3) out[x] = Color32(in[0], in[1], in[2], 255);
            }
            std::lock_guard lock(mutex_);
            // The conversion ran without the lock; it is held for little more than this swap, so
            // Poll on the main thread hardly waits.
            std::swap(latest_, work);
            fresh_ = true;
            // The first swap brings back the empty initial latest_. work then gets a full-sized
            // buffer again, since the next conversion writes into it without checking its size.
            if (work.pixels.size() != latest_.pixels.size()) work = CameraFrame{width_, height_, latest_.pixels};
        }
        // Handed back only after the conversion, because the driver may overwrite the buffer from
        // here on. Without this the driver would run out of buffers after a few frames.
        Ioctl(fd_, VIDIOC_QBUF, &buffer);
    }
}

bool V4L2FrameSource::Poll(CameraFrame& frame) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    // No pixels are copied: the caller gets the newest frame, and its old buffer goes back to the
    // capture thread for reuse.
    std::swap(frame, latest_);
    fresh_ = false;
    // A caller's first frame is usually empty, so the buffer taken from it is replaced by one of
    // full size.
    if (latest_.pixels.size() != static_cast<std::size_t>(width_) * height_)
        latest_ = CameraFrame{width_, height_, std::vector<Color32>(static_cast<std::size_t>(width_) * height_)};
    return true;
}

void V4L2FrameSource::SetTorch(bool on) {
    if (fd_ < 0 || !capabilities_.torch) return;
    SetControl(V4L2_CID_FLASH_LED_MODE, on ? V4L2_FLASH_LED_MODE_TORCH : V4L2_FLASH_LED_MODE_NONE);
}

void V4L2FrameSource::Focus() {
    if (fd_ < 0 || !capabilities_.focus) return;
    // The focus capability is set when either control exists, so which of the two to use is found
    // out here.
    if (HasControl(V4L2_CID_AUTO_FOCUS_START)) {
        SetControl(V4L2_CID_AUTO_FOCUS_START, 1);
        return;
    }
    // Continuous autofocus only: switching it off and on makes it search again.
    SetControl(V4L2_CID_FOCUS_AUTO, 0);
    SetControl(V4L2_CID_FOCUS_AUTO, 1);
}

}  // namespace Engine
