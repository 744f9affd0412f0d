// The loyalty module replayed headless against the demo backend from
// resources/replays/loyalty.txt: the module from its tile, then three scans started through
// the loyalty controller: a provider's card read from camera frames of an EAN-13 picture and
// accepted into its code view; a card of the user's own typed as "AB-12" and named; and a
// digital card read from a QR picture picked from the gallery. Each step is judged by the
// texts of the tree dump, the saved codes, and the pictures changing.
#include <gtest/gtest.h>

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
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/modules/Module.hpp"

namespace {

using Engine::CodeFormat;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::UI::Views::Loyalty::CodeView;
using Orvalis::UI::Views::Loyalty::LoyaltyController;
using Orvalis::User::LoyaltyFavoritesManager;

constexpr const char* CAMERA_CODE_DIGITS = "385000012345";
constexpr const char* GALLERY_CODE = "PCELICA-DIGITAL-0042";

std::string ReadScript() {
    std::ifstream in(std::string(ORVALIS_SOURCE_DIR) + "/resources/replays/loyalty.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WritePng(const std::filesystem::path& path, const std::shared_ptr<Engine::Texture2D>& picture) {
    std::vector<std::uint8_t> png = picture->EncodeToPNG();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class LoyaltyReplayTests : public Testing::AppReplay {
protected:
    LoyaltyReplayTests() {
        // The device's camera films a card's EAN-13; the gallery holds a card's QR code.
        std::filesystem::path frame = temp.Path() / "camera-frame.png";
        WritePng(frame, Engine::CodeWriter::Draw(CAMERA_CODE_DIGITS, CodeFormat::EAN13, 1280, 720));
        Engine::CameraSources::SetOverride([frame] {
            return std::make_unique<Engine::PictureFrameSource>(std::vector<std::filesystem::path>{frame},
                                                                Engine::CameraCapabilities{true, true});
        });
        std::filesystem::path pictures = temp.Path() / "pictures";
        std::filesystem::create_directories(pictures);
        WritePng(pictures / "kartica.png", Engine::CodeWriter::Draw(GALLERY_CODE, CodeFormat::QRCode));
        Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
        Engine::GalleryPicker::SetPicturesFolder(pictures);
    }
    ~LoyaltyReplayTests() override { Engine::CameraSources::SetOverride({}); }

    // Two demo providers, asked for as the favourites lists ask.
    void FetchProviders() {
        auto* controller = LoyaltyController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        bool answered = false;
        controller->GET({301, 305}, 0, std::nullopt, {}, std::nullopt, std::nullopt,
                        [&](LoyaltyController::ProviderList providers) {
                            answered = true;
                            for (auto& p : providers) (p->Id == 301 ? market : kids) = p;
                        });
        ASSERT_TRUE(WaitFor([&] { return answered; }, 10));
        ASSERT_NE(market, nullptr);
        ASSERT_NE(kids, nullptr);
    }
    // A scan as a card tile starts it: a new code is saved and the card's code view opens.
    void StartScan(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType type) {
        auto* controller = LoyaltyController::Instance.Get();
        auto* favorites = LoyaltyFavoritesManager::Instance.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(favorites, nullptr);
        bool isNew = !favorites->ContainsCardInMyList(*provider, type).first;
        controller->StartScan(provider, type, isNew, [provider, type](bool success, const std::string& name, const std::string& code) {
            if (!success) return;
            auto card = provider;
            if (card->IsUserDefined) card->Name = name;
            if (auto* saved = LoyaltyFavoritesManager::Instance.Get()) saved->SetCardBarcode(*card, type, code);
            auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
            if (CodeView* view = app && app->CurrentModule() ? app->CurrentModule()->GetView<CodeView>() : nullptr)
                view->Show(card, type);
        });
        ASSERT_NE(controller->ScanScreen(), nullptr);
    }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object && object->ActiveInHierarchy(); }
    CodeScan* Scan() const {
        auto* controller = LoyaltyController::Instance.Get();
        return controller ? controller->ScanScreen() : nullptr;
    }

    std::shared_ptr<LoyaltyProvider> market, kids;
};

TEST_F(LoyaltyReplayTests, CatalogueOwnCardProviderWindowCodeViewAndSearch) {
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
    };
    Launch();
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    std::string chunk, line;
    std::vector<std::string> pictures;
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        // The front end logs why a line failed.
        for (const auto& logged : log.Lines())
            if (logged.text.find("Script line") != std::string::npos) ADD_FAILURE() << logged.text;
        chunk.clear();
        std::string name = line.substr(11);
        ASSERT_TRUE(WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 10));
        const Shot& shot = Screenshot(name);
        if (std::getenv("DUMP_TREE")) std::cerr << "== " << name << "\n" << shot.tree << std::endl;
        pictures.push_back(FileBytes(shot.file));
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text;
        auto* favorites = LoyaltyFavoritesManager::Instance.Get();
        if (name == "all-cards") {
            const std::string query = "type=0&categories=0,1,2,5,8,9,12,13,14,15,16,20,30,99&searchText=&pageNumber=1";
            bool asked = false;
            for (const std::string& logged : server.LogLines()) asked = asked || logged.find(query) != std::string::npos;
            EXPECT_TRUE(asked) << "the first page of all cards";
        } else if (name == "my-cards") {
            auto saved = favorites->GetCardsFromSavedList(true, true, false);
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved[0]->CustomId, "USER_Moja teretana");
            EXPECT_EQ(saved[0]->BarCode, "AB-12");
        } else if (name == "code-view") {
            EXPECT_EQ(app->CurrentModule()->GetView<CodeView>()->CodeFormat(), "CODE_128");
        }
        if (name == "loyalty-module") {
            EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module") << "opened from its tile";
        }
    }
    Replay(chunk);
    ASSERT_EQ(pictures.size(), expected.size());
    for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i + 1]) << "screenshot " << i + 1 << " and the next are the same";
    EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
}

}  // namespace
