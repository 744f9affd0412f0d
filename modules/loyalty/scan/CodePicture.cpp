#include "modules/loyalty/scan/CodePicture.hpp"

#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/device/codes/CodeWriter.hpp"

namespace Orvalis::Loyalty {

bool CodePicture::IsUpcA(const std::string& code) {
    if (code.size() != 12) return false;
    int check = Engine::CodeWriter::EanCheckDigit("0" + code.substr(0, 11));
    return check >= 0 && code[11] == static_cast<char>('0' + check);
}

Engine::CodeFormat CodePicture::Draw(Engine::CodeEncodeController& encoder, const std::string& code,
                                     Database::Models::LoyaltyGeneralType type) {
    using Engine::CodeFormat;
    if (type == Database::Models::LoyaltyGeneralType::DigitalCard)
        return encoder.Encode(code, CodeFormat::QRCode) == Engine::CodeEncodeController::ENCODED ? CodeFormat::QRCode
                                                                                               : CodeFormat::None;
    // A UPC-A code (12 digits ending in its own check digit) is the EAN-13 with a leading 0:
    // drawn so, the till reads the card's number, where computing a 13th digit would give
    // another one.
    if (IsUpcA(code) && encoder.Encode("0" + code, CodeFormat::EAN13) == Engine::CodeEncodeController::ENCODED)
        return CodeFormat::EAN13;
    for (CodeFormat format : {CodeFormat::EAN13, CodeFormat::EAN8, CodeFormat::Code128})
        if (encoder.Encode(code, format) == Engine::CodeEncodeController::ENCODED) return format;
    encoder.Encode(code, CodeFormat::None);
    return CodeFormat::None;
}

}  // namespace Orvalis::Loyalty
