#pragma once
// Between our code formats and zxing-cpp's (kept out of the public headers).
#include <ZXing/BarcodeFormat.h>

#include "engine/device/codes/CodeFormat.hpp"

namespace Engine::detail {

ZXing::BarcodeFormat ToZXing(CodeFormat format);
CodeFormat FromZXing(ZXing::BarcodeFormat format);

}  // namespace Engine::detail
