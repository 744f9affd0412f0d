#include "modules/loyalty/scan/CodePicture.hpp"

#include "engine/device/codes/CodeEncodeController.hpp"

namespace Orvalis::Loyalty {

Engine::CodeFormat CodePicture::Draw(Engine::CodeEncodeController& encoder, const std::string& code,
                                     Database::Models::LoyaltyGeneralType type) {
    using Engine::CodeFormat;
    if (type == Database::Models::LoyaltyGeneralType::DigitalCard)
        return encoder.Encode(code, CodeFormat::QRCode) == Engine::CodeEncodeController::ENCODED ? CodeFormat::QRCode
                                                                                               : CodeFormat::None;
    for (CodeFormat format : {CodeFormat::EAN13, CodeFormat::EAN8, CodeFormat::Code128})
        if (encoder.Encode(code, format) == Engine::CodeEncodeController::ENCODED) return format;
    encoder.Encode(code, CodeFormat::None);
    return CodeFormat::None;
}

}  // namespace Orvalis::Loyalty
