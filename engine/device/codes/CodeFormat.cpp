/*
 * Translates between our code formats, those of zxing-cpp and their printed names, all from one
 * constant table. Each function walks the rows and returns the first match, and a value without a
 * row becomes None or "NONE" instead of an error.
 */
#include "engine/device/codes/CodeFormat.hpp"

#include <array>
#include <utility>

#include "engine/device/codes/ZXingFormat.hpp"

namespace Engine {

namespace {

struct FormatRow {
    CodeFormat ours;
    ZXing::BarcodeFormat theirs;
    const char* name;
};

// A new CodeFormat needs a row here, or it is treated as None in both directions. Keep the array
// size equal to the number of rows: too small does not compile, too large leaves zeroed rows with
// a null name. Values must stay unique within their column, since the first match wins.
constexpr std::array<FormatRow, 18> FORMATS{{
    {CodeFormat::None, ZXing::BarcodeFormat::None, "NONE"},
    {CodeFormat::QRCode, ZXing::BarcodeFormat::QRCode, "QR_CODE"},
    {CodeFormat::EAN13, ZXing::BarcodeFormat::EAN13, "EAN_13"},
    {CodeFormat::EAN8, ZXing::BarcodeFormat::EAN8, "EAN_8"},
    {CodeFormat::Code128, ZXing::BarcodeFormat::Code128, "CODE_128"},
    {CodeFormat::UPCA, ZXing::BarcodeFormat::UPCA, "UPC_A"},
    {CodeFormat::UPCE, ZXing::BarcodeFormat::UPCE, "UPC_E"},
    {CodeFormat::Code39, ZXing::BarcodeFormat::Code39, "CODE_39"},
    {CodeFormat::Code93, ZXing::BarcodeFormat::Code93, "CODE_93"},
    {CodeFormat::Codabar, ZXing::BarcodeFormat::Codabar, "CODABAR"},
    {CodeFormat::ITF, ZXing::BarcodeFormat::ITF, "ITF"},
    {CodeFormat::DataBar, ZXing::BarcodeFormat::DataBar, "RSS_14"},
    {CodeFormat::DataBarExpanded, ZXing::BarcodeFormat::DataBarExpanded, "RSS_EXPANDED"},
    {CodeFormat::DataMatrix, ZXing::BarcodeFormat::DataMatrix, "DATA_MATRIX"},
    {CodeFormat::PDF417, ZXing::BarcodeFormat::PDF417, "PDF_417"},
    {CodeFormat::Aztec, ZXing::BarcodeFormat::Aztec, "AZTEC"},
    {CodeFormat::MaxiCode, ZXing::BarcodeFormat::MaxiCode, "MAXICODE"},
    {CodeFormat::MicroQRCode, ZXing::BarcodeFormat::MicroQRCode, "MICRO_QR_CODE"},
}};

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and is not freed.
const char* CodeFormatName(CodeFormat format) {
    for (const FormatRow& row : FORMATS)
        if (row.ours == format) return row.name;
    return "NONE";
}

namespace detail {

ZXing::BarcodeFormat ToZXing(CodeFormat format) {
    for (const FormatRow& row : FORMATS)
        if (row.ours == format) return row.theirs;
    return ZXing::BarcodeFormat::None;
}

// A combined value such as BarcodeFormat::Any equals no single row and gives None.
CodeFormat FromZXing(ZXing::BarcodeFormat format) {
    for (const FormatRow& row : FORMATS)
        if (row.theirs == format) return row.ours;
    return CodeFormat::None;
}

}  // namespace detail

}  // namespace Engine
