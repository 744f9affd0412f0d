/*
 * Pixel access, decoding and encoding for textures held in memory. Edits go straight into pixels_,
 * the same grid that DisplayPixels returns, but leave version_ alone, so a caller makes its
 * changes and then calls Apply once. LoadImage and Reinitialize raise the version themselves.
 * Pixel reads, writes and the encoders first pass CheckReadable, which logs and refuses once Apply
 * has closed access; LoadImage does not ask and opens it again.
 */
#include "engine/image/Texture2D.hpp"

#include <algorithm>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/RenderTexture.hpp"

namespace Engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height, format), mipChain_(mipChain) {}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    // Starts as an empty texture that LoadImage gives its real size; on failure it is simply
    // dropped.
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(bytes, error)) return nullptr;
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::DecodeFile(const std::filesystem::path& path, std::string* error) {
    auto content = AtomicFile::Read(path);
    if (!content) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    auto texture = Decode(std::span(reinterpret_cast<const std::uint8_t*>(content->data()), content->size()), error);
    // The name is the file name without its last extension: "hero.png" becomes "hero".
    if (texture) texture->SetName(path.stem().string());
    return texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    ImageCodec::Image image;
    std::string reason;
    // Decoding goes into a local image, so the members below change only after it has succeeded.
    if (!ImageCodec::Decode(bytes, image, reason)) {
        if (error) *error = reason;
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    // The format is reset even if the texture was RGB24, so alpha from the file is kept.
    format_ = TextureFormat::RGBA32;
    pixels_ = std::move(image.pixels);
    readable_ = true;
    ++version_;
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    return ImageCodec::EncodePng(width_, height_, pixels_, format_ != TextureFormat::RGB24);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (!CheckReadable("EncodeToJPG")) return {};
    return ImageCodec::EncodeJpeg(width_, height_, pixels_, quality);
}

// Counts the levels down to 1 x 1 by halving the longer side, rounding down: 256 x 64 gives 9, and
// 5 goes 5, 2, 1 and gives 3. An empty texture counts as 1.
int Texture2D::MipCountFor(int width, int height) {
    int size = std::max(width, height), count = 1;
    while (size > 1) {
        size /= 2;
        ++count;
    }
    return count;
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Log::Error(std::string("Texture '") + name_ + "' is not readable: " + what + " refused");
    return false;
}

// Writers pass their colours through here, which is how RGB24 stays opaque.
Color32 Texture2D::Normalise(Color32 c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // The empty case must be handled before clamping: with a width of 0 the upper bound would be
    // -1, below the lower one, which std::clamp does not allow.
    if (!CheckReadable("GetPixel") || pixels_.empty()) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = Normalise(color);
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32::From(color)); }

std::vector<Color> Texture2D::GetPixels() const {
    if (!CheckReadable("GetPixels")) return {};
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const auto& p : pixels_) out.push_back(p.ToColor());
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    if (!CheckReadable("SetPixels")) return false;
    // Checked before the first write, so a refused call changes nothing.
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D::SetPixels: " + std::to_string(pixels.size()) + " colours for " +
                   std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Normalise(Color32::From(pixels[i]));
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (!CheckReadable("SetPixels32")) return false;
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D::SetPixels32: " + std::to_string(pixels.size()) + " colours for " +
                   std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Normalise(pixels[i]);
    return true;
}

bool Texture2D::SwapPixels32(std::vector<Color32>& pixels) {
    if (!CheckReadable("SwapPixels32")) return false;
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D::SwapPixels32: " + std::to_string(pixels.size()) + " colours for " +
                   std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    // On success the caller holds the texture's former pixels, so it must not expect its own data
    // to remain. The swap bypasses Normalise, hence the alpha pass for RGB24.
    pixels_.swap(pixels);
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels_) c.a = 255;
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, const RenderTexture* from) {
    if (!CheckReadable("ReadPixels")) return;
    // An explicit `from` takes precedence over the active target.
    const RenderTexture* target = from ? from : RenderTexture::Active();
    if (!target) {
        Log::Error("Texture2D::ReadPixels: no active render texture");
        return;
    }
    const auto& src = target->DisplayPixels();
    // The casts drop fractions: an x of 10.7 starts at column 10.
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        int ry = sy + y, dy = destY + y;
        if (ry < 0 || ry >= target->Height() || dy < 0 || dy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int rx = sx + x, dx = destX + x;
            // Each pixel is tested against both textures, so clipping never shifts the picture.
            // With sx = 0, destX = -2 and a width of 5, the first two columns are skipped and
            // source columns 2 to 4 land in 0 to 2.
            if (rx < 0 || rx >= target->Width() || dx < 0 || dx >= width_) continue;
            pixels_[static_cast<std::size_t>(dy) * width_ + dx] =
                Normalise(src[static_cast<std::size_t>(ry) * target->Width() + rx]);
        }
    }
}

// The old contents are discarded, not scaled. Readability is not checked, so this works on a
// closed texture too.
void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Color32 clear = format_ == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clear);
    ++version_;
}

// The first argument is ignored. Closing access keeps the pixels, as drawing still needs them.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++version_;
    if (makeNoLongerReadable) readable_ = false;
}

}  // namespace Engine
