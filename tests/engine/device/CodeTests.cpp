// Codes drawn by the writer under the card rules and read back by the reader, as a scanned
// card's code travels: from the camera or a picture into the saved card, and from there onto
// the screen at the till.
#include <gtest/gtest.h>

// The macro selects the UTF-8 std::string side of the library's interface. It takes effect only
// when defined before the first ZXing header.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/image/Texture2D.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

// `picture` pasted, scaled by `scale` and turned by quarter turns, onto a grey frame.
std::vector<Color32> Frame(const Texture2D& picture, int width, int height, int scale, int quarterTurns) {
    // The pasted picture has to fit the frame after scaling and turning, as the indices below are
    // not clipped. Pixels lie row by row, and the cast makes the size be multiplied as std::size_t
    // instead of int.
    std::vector<Color32> frame(static_cast<std::size_t>(width) * height, Color32(128, 128, 128));
    std::vector<Color32> source = picture.GetPixels32();
    int w = picture.Width() * scale;
    int h = picture.Height() * scale;
    // An odd number of quarter turns swaps the sides. A 200x80 picture at scale 2 is 400x160
    // upright and 160x400 on its side, which in a 640x480 frame starts at column 240 and row 40.
    int turnedW = quarterTurns % 2 ? h : w;
    int turnedH = quarterTurns % 2 ? w : h;
    int ox = (width - turnedW) / 2;
    int oy = (height - turnedH) / 2;
    for (int y = 0; y < turnedH; ++y)
        for (int x = 0; x < turnedW; ++x) {
            // Goes from each target pixel back to its source, so turning leaves no holes and
            // writes no pixel twice.
            int sx = x, sy = y;
            // With w = 400 and h = 160, target (0, 0) comes from (0, 159) after one turn, (399,
            // 159) after two and (399, 0) after three. Dividing by a scale of 2 then gives picture
            // pixels (0, 79), (199, 79) and (199, 0).
            switch (quarterTurns % 4) {
            case 1: sx = y; sy = h - 1 - x; break;
            case 2: sx = w - 1 - x; sy = h - 1 - y; break;
            case 3: sx = w - 1 - y; sy = x; break;
            default: break;
            }
            frame[static_cast<std::size_t>(y + oy) * width + (x + ox)] =
                source[static_cast<std::size_t>(sy / scale) * picture.Width() + sx / scale];
        }
    return frame;
}

// The card rule for drawing: a digital card's code as QR; any other as the first of EAN-13,
// EAN-8 and CODE-128 that takes it, else no image.
CodeFormat DrawnFormat(const std::string& text, bool digital) {
    // A digital text that QR refuses gets no image; it doesn't fall through to the linear formats.
    if (digital) return CodeWriter::Accept(text, CodeFormat::QRCode) ? CodeFormat::QRCode : CodeFormat::None;
    // The order decides. Code 128 also takes plain digits, so trying it first would keep numbers
    // such as 4006381333931 from ever becoming an EAN.
    for (CodeFormat format : {CodeFormat::EAN13, CodeFormat::EAN8, CodeFormat::Code128})
        if (CodeWriter::Accept(text, format)) return format;
    return CodeFormat::None;
}

struct CodeCase {
    std::string text;
    bool digital;
    // None means the text is refused by the card rule; readBack is not looked at then.
    CodeFormat drawnAs;
    std::string readBack;  // what a scanner reads off the screen
};

TEST(CodeTableTest, EveryCodeIsDrawnInItsFormatAndReadsBackAsItWasSaved) {
    // Marks the length limit for Code 128: 80 characters are drawn, 81 are refused.
    const std::string eighty(80, 'A');
    // Twelve or seven digits are completed by their check digit, so 1234567 reads back as
    // 12345670. Eight digits ending in a wrong one, as in 12345678, go to Code 128 unchanged. The
    // row 12.34 shows that the writer takes fewer characters than Code 128 itself could hold.
    const std::vector<CodeCase> table = {
        {"12345", true, CodeFormat::QRCode, "12345"},
        {"4006381333931", false, CodeFormat::EAN13, "4006381333931"},
        {"400638133393", false, CodeFormat::EAN13, "4006381333931"},
        // A wrong check digit: drawn as the exact text, never as some other EAN.
        {"4006381333932", false, CodeFormat::Code128, "4006381333932"},
        {"12345670", false, CodeFormat::EAN8, "12345670"},
        {"12345678", false, CodeFormat::Code128, "12345678"},
        {"1234567", false, CodeFormat::EAN8, "12345670"},
        {"AB-12", false, CodeFormat::Code128, "AB-12"},
        {"moja kartica @ #1 | a+b/c*d _!", false, CodeFormat::Code128, "moja kartica @ #1 | a+b/c*d _!"},
        {eighty, false, CodeFormat::Code128, eighty},
        {eighty + "A", false, CodeFormat::None, ""},
        {"12.34", false, CodeFormat::None, ""},
        {"Čokolada", false, CodeFormat::None, ""},
        {"Čokolada", true, CodeFormat::QRCode, "Čokolada"},
        {"", false, CodeFormat::None, ""},
        {"", true, CodeFormat::None, ""},
    };
    for (const CodeCase& c : table) {
        // Two texts appear both with and without the digital flag, so the text alone wouldn't name
        // the failing row.
        SCOPED_TRACE(c.text + (c.digital ? " (digital)" : ""));
        CodeFormat format = DrawnFormat(c.text, c.digital);
        ASSERT_EQ(format, c.drawnAs) << CodeFormatName(format);
        std::shared_ptr<Texture2D> image = CodeWriter::Draw(c.text, format);
        // Drawing with None has to give a null image, so a caller may pass the chosen format on
        // without checking it first.
        if (c.drawnAs == CodeFormat::None) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        std::optional<DecodedCode> read = CodeReader::Read(*image);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text, c.readBack);
        EXPECT_EQ(read->format, c.drawnAs) << CodeFormatName(read->format);
    }
}

TEST(CodeTableTest, CheckDigitsAndRefusals) {
    // Weights 3 and 1 alternate from the right, so one rule serves both lengths. Here the sum is
    // 20 + 3*23 = 89, and 1 brings it to the next multiple of ten.
    EXPECT_EQ(CodeWriter::EanCheckDigit("400638133393"), 1);
    EXPECT_EQ(CodeWriter::EanCheckDigit("1234567"), 0);
    // 3*(9+3+5+7) + (6+8+0) = 86, so the digit is 4.
    EXPECT_EQ(CodeWriter::EanCheckDigit("9638507"), 4);
    // A character that is not a digit gives -1, which can't be mistaken for a real check digit.
    EXPECT_EQ(CodeWriter::EanCheckDigit("12a"), -1);
    EXPECT_EQ(CodeWriter::Accept("96385074", CodeFormat::EAN8), "96385074");
    // A valid number of the other EAN length is refused, not cut or padded.
    EXPECT_EQ(CodeWriter::Accept("4006381333931", CodeFormat::EAN8), std::nullopt);
    EXPECT_EQ(CodeWriter::Accept("12345", CodeFormat::EAN13), std::nullopt);
    // Code 128 can encode control characters, but the writer refuses the tab.
    EXPECT_EQ(CodeWriter::Accept("AB\t12", CodeFormat::Code128), std::nullopt);
    EXPECT_EQ(CodeWriter::Accept("AB-12", CodeFormat::None), std::nullopt);
    // Longer than any QR code holds: refused, not thrown.
    EXPECT_EQ(CodeWriter::Draw(std::string(8000, '7'), CodeFormat::QRCode), nullptr);
}

TEST(CodeReaderTest, FindsCodesInCameraFramesWhicheverWayUp) {
    // Frame doubles both pictures. The EAN becomes about 400 pixels long, which still fits the 480
    // rows when it stands on its side.
    std::shared_ptr<Texture2D> ean = CodeWriter::Draw("4006381333931", CodeFormat::EAN13, 200, 80);
    std::shared_ptr<Texture2D> qr = CodeWriter::Draw("https://example.org/card/7", CodeFormat::QRCode, 120, 120);
    ASSERT_TRUE(ean && qr);
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        std::vector<Color32> frame = Frame(*ean, 640, 480, 2, turns);
        // This form reads raw pixels row by row, as a camera delivers them, so the array has to
        // hold width times height entries.
        std::optional<DecodedCode> read = CodeReader::Read(640, 480, frame.data());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, (DecodedCode{"4006381333931", CodeFormat::EAN13}));
        frame = Frame(*qr, 640, 480, 2, turns);
        read = CodeReader::Read(640, 480, frame.data());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, (DecodedCode{"https://example.org/card/7", CodeFormat::QRCode}));
    }
    // An even grey frame is the ordinary case while scanning: the result is empty, not an error. A
    // frame of size zero is answered the same way, even with a null pixel pointer.
    std::vector<Color32> empty(640 * 480, Color32(200, 200, 200));
    EXPECT_FALSE(CodeReader::Read(640, 480, empty.data()));
    EXPECT_FALSE(CodeReader::Read(0, 0, nullptr));
}

TEST(CodeReaderTest, ReadsFormatsTheWriterDoesNotDraw) {
    // A UPC-A of a product, drawn by the library itself.
    ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::UPCA).encode(std::string("036000291452"), 400, 120);
    Texture2D picture(bits.width(), bits.height());
    // The matrix counts rows from the top and the texture from the bottom, so rows are flipped: in
    // a matrix 120 high, row 0 goes to texture row 119. A set bit is a black module.
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            picture.SetPixel32(x, bits.height() - 1 - y, bits.get(x, y) ? Color32(0, 0, 0) : Color32(255, 255, 255));
    picture.Apply();
    std::optional<DecodedCode> read = CodeReader::Read(picture);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "036000291452");
    // A UPC-A number is also an EAN-13 with a zero in front. The reader has to report the 12
    // digits and their own format, not the longer form.
    EXPECT_EQ(read->format, CodeFormat::UPCA);
    EXPECT_STREQ(CodeFormatName(read->format), "UPC_A");
}

class CodeEncodeControllerTest : public Testing::PlayerFixture {};

TEST_F(CodeEncodeControllerTest, AnImageIsRaisedOnlyForAnAcceptedText) {
    auto* encoder = MakeObject("Encoder")->AddComponent<CodeEncodeController>();
    std::vector<std::string> images;
    // Collects names because the image's name carries both format and text, so one string shows
    // which call raised it.
    encoder->OnEncodeFinished.Subscribe(encoder, [&](const std::shared_ptr<Texture2D>& image) { images.push_back(image->Name()); });
    // The last digit is wrong for EAN-13 and the number too long for EAN-8. The same text is
    // accepted as Code 128, where no EAN check digit applies.
    EXPECT_EQ(encoder->Encode("4006381333932", CodeFormat::EAN13), CodeEncodeController::REFUSED);
    EXPECT_EQ(encoder->Encode("4006381333932", CodeFormat::EAN8), CodeEncodeController::REFUSED);
    EXPECT_TRUE(images.empty());
    EXPECT_EQ(encoder->Encode("4006381333932", CodeFormat::Code128), CodeEncodeController::ENCODED);
    EXPECT_EQ(encoder->Encode("anything", CodeFormat::None), CodeEncodeController::REFUSED);
    // Four calls leave one entry. No frame was stepped, so the event is raised before Encode
    // returns.
    EXPECT_EQ(images, (std::vector<std::string>{"CODE_128:4006381333932"}));
    // The refused call just before has not cleared the last image.
    ASSERT_NE(encoder->LastImage(), nullptr);
    // A lower bound only, as an image may come out wider than the default.
    EXPECT_GE(encoder->LastImage()->Width(), CodeWriter::DEFAULT_LINEAR_WIDTH);
}

}  // namespace
