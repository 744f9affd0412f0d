#include "engine/device/codes/CodeReader.hpp"

// The library gives text as UTF-8 with this (its coming default).
#define ZX_USE_UTF8 1
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <exception>

#include "engine/device/codes/ZXingFormat.hpp"
#include "engine/image/Texture.hpp"

namespace Engine {

std::optional<DecodedCode> CodeReader::Read(int width, int height, const Color32* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return std::nullopt;
    static_assert(sizeof(Color32) == 4);
    // Rows are kept bottom-up; a negative row stride shows zxing the picture the right way up.
    const auto* top = reinterpret_cast<const std::uint8_t*>(pixels + static_cast<std::size_t>(height - 1) * width);
    ZXing::ImageView view(top, width, height, ZXing::ImageFormat::RGBX, -width * 4, 4);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid()) return std::nullopt;
        return DecodedCode{result.text(), detail::FromZXing(result.format())};
    } catch (const std::exception&) {
        // The library reports some malformed symbols by throwing; to us they are unreadable.
        return std::nullopt;
    }
}

std::optional<DecodedCode> CodeReader::Read(const Texture& picture) {
    const std::vector<Color32>& pixels = picture.DisplayPixels();
    if (pixels.size() != static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()))
        return std::nullopt;
    return Read(picture.Width(), picture.Height(), pixels.data());
}

}  // namespace Engine
