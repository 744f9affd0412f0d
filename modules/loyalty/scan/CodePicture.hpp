#pragma once
// How a saved card's code is drawn, the same on the scan screen and in the code view: a
// digital card's as a QR code, any other as the first of EAN-13, EAN-8 and CODE-128 that
// takes the text. A 13- or 8-digit code with a wrong check digit is no EAN, so it is drawn as
// CODE-128 of exactly the saved text, and a UPC-A code (12 digits with a right UPC check
// digit) as the EAN-13 of the same number. No card carries a format of its own, since the saved
// cards travel to other installations with the settings file.
#include <string>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/device/codes/CodeFormat.hpp"

namespace Engine {
class CodeEncodeController;
}

namespace Orvalis::Loyalty {

class CodePicture {
public:
    // Asks the encoder in that order (its finished event carries the image); the format it
    // took, or None when every format refused the text.
    static Engine::CodeFormat Draw(Engine::CodeEncodeController& encoder, const std::string& code,
                                   Database::Models::LoyaltyGeneralType type);
    // Twelve digits whose last one is their UPC-A check digit.
    static bool IsUpcA(const std::string& code);
};

}  // namespace Orvalis::Loyalty
