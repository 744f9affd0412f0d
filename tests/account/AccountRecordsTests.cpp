// The account's wire records as they travel, the e-mail check, and the picture helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/manager/AccountManager.hpp"
#include "account/records/Base64Bytes.hpp"
#include "account/records/DeleteUserAccountRequestData.hpp"
#include "account/records/ImageUtility.hpp"
#include "account/records/JwtToken.hpp"
#include "account/records/LoginRequestData.hpp"
#include "account/records/LoginResponseData.hpp"
#include "account/records/PersonalDetailsRequestData.hpp"
#include "account/records/RegisterRequestData.hpp"
#include "account/records/RegisterResponseData.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using namespace Orvalis::ApplicationManagement;
using Orvalis::Testing::ImageUtility;
using Orvalis::Testing::TextureFormat2;

// Turns a record into its wire text. With writeNulls on, an unset member shows up as null instead
// of being left out, which the cases below rely on.
template <class T>
std::string Wire(const T& record) {
    return Engine::JsonRecord::ToText(record, Engine::JsonEncodeOptions{.writeNulls = true});
}

TEST(AccountRecordsTest, RequestsAreCompactWithEveryMemberInOrder) {
    PersonalDetailsRequestData withoutPicture;
    withoutPicture.DisplayName = "Ana";
    PersonalDetailsRequestData withPicture;
    withPicture.DisplayName = "Ana";
    // Six bytes make two full groups of three, so the text has no padding: 89 50 4E gives iVBO and
    // 47 FF 00 gives R/8A. The last two bytes also check that high and zero bytes survive.
    withPicture.ProfileImageBytes = Base64Bytes{{0x89, 'P', 'N', 'G', 0xFF, 0x00}};
    JwtToken signedOut;
    signedOut.AccessToken = "a";
    signedOut.RefreshToken = "r";

    // Whole strings are compared, so a moved member, an added space or a dropped null fails a
    // case.
    const struct {
        std::string written;
        const char* expected;
    } cases[] = {
        {Wire(RegisterRequestData{"ana@example.invalid", "pw"}), R"({"UserName":"ana@example.invalid","Password":"pw"})"},
        {Wire(LoginRequestData{"e", "p", "d"}), R"({"Email":"e","Password":"p","DeviceId":"d"})"},
        {Wire(RegisterRequestData{}), R"({"UserName":null,"Password":null})"},
        {Wire(signedOut), R"({"AccessToken":"a","RefreshToken":"r","UserId":null})"},
        {Wire(DeleteUserAccountRequestData{"e", "p", "r"}), R"({"Email":"e","Password":"p","RefreshToken":"r"})"},
        {Wire(withoutPicture), R"({"DisplayName":"Ana","ProfileImageBytes":null})"},
        {Wire(withPicture), R"({"DisplayName":"Ana","ProfileImageBytes":"iVBOR/8A"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(AccountRecordsTest, RepliesReadWhateverTheCaseAndStatusesByNumberOrName) {
    const char* upper =
        R"({"Status":1,"Message":"m","JwtToken":{"AccessToken":"a","RefreshToken":"r"},"User":{"Email":"x@y"}})";
    // The same reply with lower-case first letters, plus a member the record does not have, which
    // is ignored and does not fail the decode.
    const char* lower =
        R"({"status":1,"message":"m","jwtToken":{"accessToken":"a","refreshToken":"r"},"user":{"email":"x@y"},"extra":5})";
    // The status given by name has to decode to the same value as the number 1 in the two texts
    // above.
    const char* named = R"({"Status":"EmailNotConfirmed","Message":"m","JwtToken":{"AccessToken":"a","RefreshToken":"r"},"User":{"Email":"x@y"}})";
    for (const char* text : {upper, lower, named}) {
        auto reply = Engine::JsonRecord::Decode<LoginResponseData>(text);
        ASSERT_TRUE(reply) << text << ": " << reply.Error();
        EXPECT_EQ(reply->Status, LoginResultStatus::EmailNotConfirmed) << text;
        EXPECT_EQ(reply->Message, "m");
        ASSERT_TRUE(reply->JwtToken);
        EXPECT_EQ(reply->JwtToken->RefreshToken, "r");
        ASSERT_TRUE(reply->User);
        EXPECT_EQ(reply->User->Email, "x@y");
    }
    // An empty object is an acceptable reply. A missing Status reads as Success, so the status
    // alone does not tell whether JwtToken and User are present.
    auto bare = Engine::JsonRecord::Decode<LoginResponseData>("{}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Status, LoginResultStatus::Success);
    EXPECT_FALSE(bare->JwtToken);
    EXPECT_FALSE(bare->User);

    // Enum names are matched without regard to case, like member names. A name the enum does not
    // have fails the whole decode and does not fall back to a default.
    auto registered = Engine::JsonRecord::Decode<RegisterResponseData>(R"({"status":"warning","message":"Taken"})");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Status, RegisterStatus::Warning);
    EXPECT_FALSE(Engine::JsonRecord::Decode<RegisterResponseData>(R"({"Status":"Sometimes"})"));
}

TEST(AccountRecordsTest, BytesTravelAsOneStandardBase64Text) {
    // Lengths zero to three cover each padding form: one byte ends in two equals signs, two bytes
    // in one, three in none. FB FF splits into the six-bit values 62, 63 and 60, giving +/8=,
    // which pins the standard alphabet against the URL-safe one with - and _.
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } cases[] = {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFB, 0xFF}, "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Bytes::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Bytes::Decode(c.text), c.bytes) << c.text;
    }
    // A picture-sized round trip. The size is one more than a multiple of three, so the text ends
    // in a padded group, and since 31 is odd the pattern runs through all 256 byte values before
    // repeating.
    std::vector<std::uint8_t> large(3 * 1024 * 1024 + 7);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31);
    EXPECT_EQ(Base64Bytes::Decode(Base64Bytes::Encode(large)), large);
    // Decoding is strict: wrong length, too much padding, a line break, a URL-safe character and
    // data after the padding each give no value. That differs from the empty text above, which
    // gives a value holding zero bytes.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm-v", "Zg==Zg=="})
        EXPECT_FALSE(Base64Bytes::Decode(bad)) << bad;
}

TEST(AccountRecordsTest, TheEmailCheckTakesOneBareAddress) {
    // The whole text must be one address, so display names, angle brackets, comments and lists are
    // refused even when they contain a good address. Quotes make a blank or an @ legal before the
    // final @, while unquoted dots may not lead or double. The domain may be a bracketed IP or a
    // single label, but may not end in a dot.
    const struct {
        const char* email;
        bool valid;
    } cases[] = {
        {"ana@example.invalid", true},
        {"  ana@example.invalid\t", true},  // blanks around it are trimmed
        {"ana.maria+shop@mail.example.hr", true},
        {"\"ana maria\"@example.invalid", true},
        {"\"a@b\"@example.invalid", true},
        {"ana@[192.0.2.1]", true},
        {"ana@localhost", true},
        {"željka@primjer.hr", true},
        {"ana@example.invalid.", false},
        {"Ana <ana@example.invalid>", false},
        {"<ana@example.invalid>", false},
        {"ana@example.invalid (home)", false},
        {"ana", false},
        {"@example.invalid", false},
        {"ana@", false},
        {"ana..maria@example.invalid", false},
        {".ana@example.invalid", false},
        {"ana@example..invalid", false},
        {"ana maria@example.invalid", false},
        {"ana@exa mple.invalid", false},
        {"a@b@c", false},
        {"ana,bea@example.invalid", false},
        {"\"unterminated@example.invalid", false},
        {"ana@example.invalid, bea@example.invalid", false},
        {"", false},
        {"   ", false},
        {"ana@\xC3\x28.hr", false},  // not UTF-8
    };
    // The address is printed in quotes so that a failing blank or empty case can be recognised.
    for (const auto& c : cases) EXPECT_EQ(AccountManager::IsValidEmail(c.email), c.valid) << "\"" << c.email << "\"";
}

TEST(ImageUtilityTest, DecompressGivesAReadableCopyOfTheSameSize) {
    Engine::Texture2D source(5, 3, Engine::TextureFormat::RGB24, true);
    // Red depends on the column alone, 40 times x, so the largest value is 160 and fits a byte.
    // Column 2 should therefore read 80 in the copy.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) source.SetPixel32(x, y, Engine::Color32(static_cast<std::uint8_t>(40 * x), 90, 200, 255));
    // This makes the source unreadable, as the next line confirms, so the copy cannot come from
    // simply reading its pixels.
    source.Apply(true, true);
    ASSERT_FALSE(source.IsReadable());

    std::shared_ptr<Engine::Texture2D> copy = ImageUtility::Decompress(&source);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsReadable());
    EXPECT_EQ(copy->Width(), 5);
    EXPECT_EQ(copy->Height(), 3);
    EXPECT_EQ(copy->Format(), Engine::TextureFormat::RGBA32);
    EXPECT_EQ(copy->MipmapCount(), 1);
    // An exact match shows that the copy neither resampled the picture nor shifted its colours on
    // the way from RGB24 to RGBA32.
    EXPECT_EQ(copy->GetPixel32(2, 1).r, 80);
    // The source itself is left as it was; only the copy can be read.
    EXPECT_FALSE(source.IsReadable());
    EXPECT_EQ(ImageUtility::Decompress(nullptr), nullptr);
}

TEST(ImageUtilityTest, EncodesPngOrJpegAndNothingForAnyOtherFormat) {
    Engine::Texture2D picture(8, 4);
    auto png = ImageUtility::ConvertTextureToByteArray(&picture, TextureFormat2::PNG);
    auto jpg = ImageUtility::ConvertTextureToByteArray(&picture, TextureFormat2::JPG);
    // The size checks are fatal so that the indexing below stays in range. A PNG file begins with
    // an eight-byte signature whose second byte is P, and a JPEG file with the marker FF D8.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    ASSERT_GE(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    // The value 2 is neither PNG nor JPG. An unknown format and a null texture both give an empty
    // array, so callers have to check for emptiness before using the bytes.
    EXPECT_TRUE(ImageUtility::ConvertTextureToByteArray(&picture, static_cast<TextureFormat2>(2)).empty());
    EXPECT_TRUE(ImageUtility::ConvertTextureToByteArray(nullptr, TextureFormat2::PNG).empty());
}

}  // namespace
