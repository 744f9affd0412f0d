#pragma once
// The symbologies the code reader knows and the code writer draws. Names are the ones the
// scanning screens log and compare ("EAN_13", "QR_CODE", "NONE").
#include <string>

namespace Engine {

enum class CodeFormat {
    None,
    QRCode,
    EAN13,
    EAN8,
    Code128,
    UPCA,
    UPCE,
    Code39,
    Code93,
    Codabar,
    ITF,
    DataBar,
    DataBarExpanded,
    DataMatrix,
    PDF417,
    Aztec,
    MaxiCode,
    MicroQRCode,
};

const char* CodeFormatName(CodeFormat format);

}  // namespace Engine
