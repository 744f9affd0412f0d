#pragma once
// A texture whose pixels live in memory. Set/Get change them; Apply uploads them (bumps the
// version drawers watch). Apply(…, makeNoLongerReadable = true) closes processor-side access,
// after which reads and writes are refused with a logged error. Textures decoded from PNG or JPEG
// bytes stay readable. RGB24 keeps alpha at 255 whatever is written.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.hpp"

namespace Engine {

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // PNG or JPEG bytes (told apart by their signature) as a new readable RGBA32 texture;
    // null on corrupt, truncated or unknown data, with the reason in `error`.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Texture2D> DecodeFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Replaces size and pixels with the decoded picture; false (texture unchanged) on failure.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Encoders; empty when the texture is not readable. PNG keeps alpha unless RGB24.
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    bool IsReadable() const { return readable_; }
    int MipmapCount() const { return mipChain_ ? MipCountFor(width_, height_) : 1; }

    // Pixel access; coordinates outside the texture are clamped for reads and ignored for writes.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // Sizes must match Width() * Height(); a wrong size is refused with a logged error.
    bool SetPixels(const std::vector<Color>& pixels);
    bool SetPixels32(const std::vector<Color32>& pixels);
    // Exchanges the pixels with `pixels` (of the same size) without copying: a stream's frame
    // buffer goes in, and the texture's old buffer comes back to be filled next.
    bool SwapPixels32(std::vector<Color32>& pixels);

    // Copies `source` (in pixels of the active render texture, or of the given one) into this
    // texture with its bottom-left corner at (destX, destY); the part outside is cut off.
    void ReadPixels(const Rect& source, int destX, int destY, const RenderTexture* from = nullptr);
    // New size, cleared to transparent black; keeps the readable flag.
    void Reinitialize(int width, int height);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

private:
    static int MipCountFor(int width, int height);
    bool CheckReadable(const char* what) const;
    Color32 Normalise(Color32 c) const;

    bool readable_ = true;
    bool mipChain_ = false;
};

}  // namespace Engine
