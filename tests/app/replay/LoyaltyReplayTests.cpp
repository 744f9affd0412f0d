// The loyalty module replayed headless against the demo backend from
// resources/replays/loyalty.txt: the module from its tile, all cards, a provider's window, a
// card of the user's own typed as "AB-12" and named, the user's cards and the code view, a
// search; from its results a digital card read from a QR picture picked from the gallery and
// a physical card read from camera frames of an EAN-13 picture, both saved; the apps tab; and
// the module in English. Each step is judged by the texts of the tree dump, the saved codes,
// and the pictures changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/net/WebRequest.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/controls/LoyaltyCardControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/modules/Module.hpp"

namespace {

using Engine::CodeFormat;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::UI::Views::Loyalty::LoyaltyCardControl;
using Orvalis::UI::Views::Loyalty::CodeView;
using Orvalis::UI::Views::Loyalty::LoyaltyController;
using Orvalis::User::LoyaltyFavoritesManager;

// Twelve digits, one short of a full EAN-13, whose last digit is a check digit. Weighted 1 and 3
// in turn these add up to 65, so the check digit is 5.
constexpr const char* CAMERA_CODE_DIGITS = "385000012345";
// Drawn as a QR picture for the gallery, then expected on the result screen and in the saved card.
constexpr const char* GALLERY_CODE = "KVART-DIGITAL-0042";
// The provider id by which saved cards and tiles are recognised. It has to be the id the demo
// backend gives Kvart Market.
constexpr int KVART_MARKET = 301;

// A camera pointed at a blank wall until the card is held up to it: it films the first
// picture, or the second once `cardInView` is set.
class CardHeldUp : public Engine::PictureFrameSource {
public:
    // The wall has to come first and the card second, since Poll() tells them apart by whether the
    // frame count is odd or even. The flag is shared with the fixture, which can turn it on while
    // the camera is owned elsewhere.
    CardHeldUp(std::filesystem::path wall, std::filesystem::path card, std::shared_ptr<bool> cardInView)
        : PictureFrameSource({std::move(wall), std::move(card)}, Engine::CameraCapabilities{true, true}),
          cardInView_(std::move(cardInView)) {}
    bool Poll(Engine::CameraFrame& frame) override {
        if (!PictureFrameSource::Poll(frame)) return false;
        // The pictures come in turn: the wall at odd counts, the card at even ones.
        const bool gotCard = FramesDelivered() % 2 == 0;
        // The wrong picture came, so one more poll overwrites the frame with the other. With the
        // flag off, count 1 is the wall and is kept; count 2 is the card, so the source moves on
        // to count 3, the wall again. If that second poll has nothing yet, its false is passed on
        // and the card isn't delivered.
        if (gotCard != *cardInView_) return PictureFrameSource::Poll(frame);
        return true;
    }

private:
    std::shared_ptr<bool> cardInView_;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read as soon as this returns. Binary mode keeps the PNG's bytes unchanged.
void WritePng(const std::filesystem::path& path, const std::shared_ptr<Engine::Texture2D>& picture) {
    std::vector<std::uint8_t> png = picture->EncodeToPNG();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class LoyaltyReplayTests : public Testing::AppReplay {
protected:
    // Prepares both sources of a scan before Launch(): a camera that films a wall or a card, and a
    // gallery with one QR picture.
    LoyaltyReplayTests() {
        std::filesystem::path wall = temp.Path() / "wall.png", card = temp.Path() / "camera-frame.png";
        // A single flat colour gives the code reader nothing to find, and the size matches the
        // card's picture, so the frame size stays the same when the card comes into view.
        auto white = std::make_shared<Engine::Texture2D>(1280, 720);
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) white->SetPixel32(x, y, Engine::Color32(235, 235, 230, 255));
        white->Apply();
        WritePng(wall, white);
        WritePng(card, Engine::CodeWriter::Draw(CAMERA_CODE_DIGITS, CodeFormat::EAN13, 1280, 720));
        // The factory outlives this constructor, so it holds copies of the paths and of the shared
        // flag, not references to locals. Each camera it makes starts its own count at the wall.
        Engine::CameraSources::SetOverride([wall, card, held = cardInView] {
            return std::make_unique<CardHeldUp>(wall, card, held);
        });
        // The gallery holds a picture of the digital card's QR code.
        std::filesystem::path pictures = temp.Path() / "pictures";
        std::filesystem::create_directories(pictures);
        WritePng(pictures / "kartica.png", Engine::CodeWriter::Draw(GALLERY_CODE, CodeFormat::QRCode));
        Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
        Engine::GalleryPicker::SetPicturesFolder(pictures);
    }
    // The override is set through a static call and would outlast the fixture, so it is cleared to
    // keep later tests in the same process from getting this camera.
    ~LoyaltyReplayTests() override { Engine::CameraSources::SetOverride({}); }

    // Null when there is no controller or no scan screen. The checks after saving use that null as
    // the sign that the scan has ended.
    CodeScan* Scan() const {
        auto* controller = LoyaltyController::Instance.Get();
        return controller ? controller->ScanScreen() : nullptr;
    }
    // The saved code of one of Kvart Market's cards.
    static std::optional<std::string> KvartCode(LoyaltyGeneralType type) {
        auto* favorites = LoyaltyFavoritesManager::Instance.Get();
        if (!favorites) return std::nullopt;
        for (const auto& card : favorites->GetCardsFromSavedList(true, true, false))
            if (card->Id == KVART_MARKET) {
                // A physical card keeps its code in BarCode, the other kind in QRCode. An entry
                // whose code of the wanted kind is empty is passed over and the search goes on, so
                // a provider saved with just a QR code gives nothing for PhysicalCard. The code is
                // returned as a copy and outlives the list.
                const std::string& code = type == LoyaltyGeneralType::PhysicalCard ? card->BarCode : card->QRCode;
                if (!code.empty()) return code;
            }
        return std::nullopt;
    }

    // Initialised before the constructor's body runs, so the camera factory made there copies a
    // pointer that is already set.
    std::shared_ptr<bool> cardInView = std::make_shared<bool>(false);
};

// The script is read line by line here, because a scan's answer has to be awaited between the
// replayed steps and the screenshot.
TEST_F(LoyaltyReplayTests, CatalogueOwnCardProviderWindowCodeViewSearchScansAppsAndEnglish) {
    // The form in which the code is expected on screen and in the store. If the digits were
    // refused, "?" would stand in and the camera steps would fail on it.
    const std::string cameraCode = Engine::CodeWriter::Accept(CAMERA_CODE_DIGITS, CodeFormat::EAN13).value_or("?");
    const std::map<std::string, std::vector<std::string>> expected = {
        {"loyalty-intro", {}},
        {"camera-step", {}},
        {"loyalty-module", {"Moje kartice", "Moje aplikacije"}},
        {"my-cards-empty", {"Još nemate spremljenih kartica"}},
        {"all-cards", {"Dodaj svoju karticu", "Sponzorirano", "Kutak Drogerija", "Sve kartice", "A", "Adria Pet"}},
        {"provider-window", {"Kutak Drogerija", "Skupljajte bodove karticom Kutak Drogerija pri svakoj kupnji.", "Više na webu"}},
        {"own-card-named", {"AB-12", "Moja teretana"}},
        {"my-cards", {"Moja teretana"}},
        {"code-view", {"AB-12", "Moja teretana"}},
        {"search", {"Kvart Market", "Skeniraj"}},
        {"gallery-picker", {"kartica.png"}},
        {"gallery-result", {GALLERY_CODE, "Kvart Market", "Potvrdi i spremi"}},
        {"gallery-saved", {"Kvart Market"}},
        {"camera-result", {cameraCode, "Kvart Market", "Potvrdi i spremi"}},
        {"camera-saved", {"Kvart Market"}},
        {"my-cards-scanned", {"Moja teretana"}},
        {"my-apps", {"Još nemate spremljenih aplikacija"}},
        {"all-apps", {"Sve aplikacije", "Preuzmi"}},
        {"loyalty-en", {"My cards", "My apps"}},
        {"my-cards-en", {"Mine", "All", "Moja teretana", "Add your own card"}},
        {"all-cards-en", {"All cards", "Add your own card", "Sponsored", "Kutak Drogerija", "Scan"}},
    };
    Launch();
    const std::string script = ReplayScript("loyalty.txt");
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    std::string chunk, line;
    std::vector<std::string> pictures;
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    // Lines pile up in the chunk until a screenshot line comes, then run together. "tap X", "wait
    // 1", "screenshot search" becomes one replay of the first two lines, followed by a shot named
    // "search".
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        // The front end logs why a line failed.
        for (const auto& logged : log.Lines())
            if (logged.text.find("Script line") != std::string::npos) ADD_FAILURE() << logged.text;
        // Without this the steps already replayed would run again before the next screenshot.
        chunk.clear();
        // Eleven is the length of "screenshot " with its space, so the rest of the line is the
        // name.
        std::string name = line.substr(11);
        // The code reader works on worker threads: its answer may need more frames.
        if (name == "camera-result" || name == "gallery-result") {
            ASSERT_TRUE(WaitFor([&] { return Scan() && Scan()->CurrentView() == CodeScan::ScanView::Result; }, 10)) << name;
        }
        // Waits for running downloads to end, so the picture and the tree don't depend on how
        // quickly the lists and logos arrive.
        ASSERT_TRUE(WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 10));
        const Shot& shot = Screenshot(name);
        // Set DUMP_TREE in the environment to print the tree of each step, which helps when
        // choosing the texts for the table above.
        if (std::getenv("DUMP_TREE")) std::cerr << "== " << name << "\n" << shot.tree << std::endl;
        pictures.push_back(FileBytes(shot.file));
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text;
        auto* favorites = LoyaltyFavoritesManager::Instance.Get();
        if (name == "all-cards") {
            // Matched as one piece of text against the server's whole log so far, so reordering
            // the parameters or changing the category list fails this step even if the backend
            // would answer the same.
            const std::string query = "type=0&categories=0,1,2,5,8,9,12,13,14,15,16,20,30,99&searchText=&pageNumber=1";
            bool asked = false;
            for (const std::string& logged : server.LogLines()) asked = asked || logged.find(query) != std::string::npos;
            EXPECT_TRUE(asked) << "the first page of all cards";
        } else if (name == "my-cards") {
            auto saved = favorites->GetCardsFromSavedList(true, true, false);
            ASSERT_EQ(saved.size(), 1u);
            // A card of the user's own is identified by "USER_" and the name it was given, so the
            // name typed in the script is part of the id.
            EXPECT_EQ(saved[0]->CustomId, "USER_Moja teretana");
            EXPECT_EQ(saved[0]->BarCode, "AB-12");
        } else if (name == "code-view") {
            // "AB-12" has letters and a hyphen, which EAN-13 can't encode, so the view has to
            // choose a format that can.
            EXPECT_EQ(app->CurrentModule()->GetView<CodeView>()->CodeFormat(), "CODE_128");
        } else if (name == "gallery-result") {
            EXPECT_EQ(Scan()->ResultFormat(), "QR_CODE");
            EXPECT_TRUE(Scan()->CameraAvailable()) << "the camera filmed the wall meanwhile";
        } else if (name == "gallery-saved") {
            EXPECT_EQ(Scan(), nullptr) << "accept ends the scan screen";
            // The digital code alone is stored at this point. The empty physical one shows that a
            // QR scan doesn't fill the bar code too, and makes the later camera check meaningful.
            EXPECT_EQ(KvartCode(LoyaltyGeneralType::DigitalCard), std::optional<std::string>(GALLERY_CODE));
            EXPECT_EQ(KvartCode(LoyaltyGeneralType::PhysicalCard), std::nullopt);
            *cardInView = true;  // the next scan's camera sees the card
        } else if (name == "camera-result") {
            EXPECT_EQ(Scan()->ResultFormat(), "EAN_13");
        } else if (name == "camera-saved") {
            EXPECT_EQ(Scan(), nullptr);
            EXPECT_EQ(KvartCode(LoyaltyGeneralType::PhysicalCard), std::optional<std::string>(cameraCode));
            EXPECT_FALSE(DeviceCameraController::Instance->IsPlaying()) << "the camera stops with the scan";
        } else if (name == "my-cards-scanned") {
            // Counts the tiles on screen and not the stored records: disabled tiles and other
            // providers are skipped, and one tile of each type has to remain.
            std::vector<LoyaltyGeneralType> kvartTiles;
            for (auto* tile : player->FindObjectsOfType<LoyaltyCardControl>())
                if (tile->IsActiveAndEnabled() && tile->Provider() && tile->Provider()->Id == KVART_MARKET)
                    kvartTiles.push_back(tile->Type());
            // Sorted so that the order in which the tiles are found doesn't matter. The expected
            // list relies on PhysicalCard having the lower enum value.
            std::sort(kvartTiles.begin(), kvartTiles.end());
            EXPECT_EQ(kvartTiles, (std::vector<LoyaltyGeneralType>{LoyaltyGeneralType::PhysicalCard, LoyaltyGeneralType::DigitalCard}))
                << "a tile for each scanned card";
        } else if (name == "all-apps") {
            bool asked = false;
            // The ampersand ends the value, so a type such as 10 wouldn't match. The card list
            // asked with type=0.
            for (const std::string& logged : server.LogLines()) asked = asked || logged.find("type=1&") != std::string::npos;
            EXPECT_TRUE(asked) << "the apps' first page";
        } else if (name == "loyalty-en") {
            EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
        }
        if (name == "loyalty-module") {
            EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module") << "opened from its tile";
        }
    }
    // Runs the lines after the last screenshot, which the loop has collected but not replayed.
    Replay(chunk);
    ASSERT_EQ(pictures.size(), expected.size());
    ExpectEachChanged(pictures);
    // Checked again after those closing lines: the module has to be open still when the script
    // ends.
    EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
}

}  // namespace
