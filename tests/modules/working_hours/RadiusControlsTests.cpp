// The store map's radius and saved-location controls: the slider's labels, dragging and letting
// go with its analytics, the radius window marking the current radius and choosing only with
// the toggle switched on, the saved-locations window picking, deleting (kept through a save and
// a load) and rows whose location has gone, and the plain store window's web button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/controls/MapLocationControl.hpp"
#include "modules/working_hours/controls/SliderControl.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "modules/working_hours/windows/MapLocationsWindow.hpp"
#include "modules/working_hours/windows/MapRadiusWindow.hpp"
#include "modules/working_hours/windows/RetailerOfficeWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Nimbrel::UI::Controls::SliderControl;
using Orvalis::UI::Windows::MapLocationsWindow;
using Orvalis::UI::Windows::MapRadiusWindow;
using Orvalis::UI::Windows::RetailerOfficeWindow;
using Orvalis::WorkingHours::MapLocation;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;

// Tests share one favourites manager and one list of radius events. The list keeps "changed" and
// "applied" entries together, so a test can check their order as well as their values.
class RadiusControlsTest : public ShellTesting::ShellFixture {
protected:
    // The screens are registered and the manager is initialized before StartApp, so the app starts
    // with both in place. The handlers are already attached by then, so an event raised during
    // start-up would land in radiusEvents too; tests that count events clear the list first.
    RadiusControlsTest() : input(*driver) {
        Orvalis::Database::Models::NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::WorkingHours::RegisterWorkingHoursScreens();
        favorites = MakeObject("Favorites")->AddComponent<WorkingHoursFavoritesManager>();
        favorites->Initialize();
        // The label is read while the event is firing, so an entry keeps the radius of that moment
        // and not the one left at the end of the test.
        favorites->OnMapRadiusChanged.Subscribe([this] { radiusEvents.push_back("changed " + Label()); });
        favorites->OnMapRadiusApplied.Subscribe([this] { radiusEvents.push_back("applied " + Label()); });
        StartApp();
        driver->Step();
    }
    std::string Label() const { return SliderControl::RadiusLabel(favorites->GetRadiusInKiloMeters()); }
    // Lets a window's fade and list animation finish.
    void Settle() { driver->Step(60); }

    Engine::InputInjector input;
    WorkingHoursFavoritesManager* favorites = nullptr;
    std::vector<std::string> radiusEvents;
};

}  // namespace

TEST(RadiusLabelTest, TheTableReadsFromMetresToKilometres) {
    std::vector<std::string> labels;
    // The table holds metres and RadiusLabel takes kilometres, hence the factor: 500 becomes 0.5
    // and reads "500 m", 1000 becomes 1 and reads "1 km".
    for (int metres : WorkingHoursFavoritesManager::Map_RadiusOptions) labels.push_back(SliderControl::RadiusLabel(metres * 0.001f));
    EXPECT_EQ(labels, (std::vector<std::string>{"100 m", "500 m", "1 km", "2 km", "3 km", "5 km", "10 km", "15 km", "20 km",
                                                "25 km", "30 km"}));
    // The cases sit on the edges of the rounding. 0.0625 km is 62.5 m and shows 62, while 0.0635
    // km is 63.5 m and shows 64, so a half goes to the even number. Metres give way to kilometres
    // between 0.989 and 0.99.
    struct Case {
        float km;
        const char* label;
    } cases[] = {{0.0625f, "62 m"}, {0.0635f, "64 m"}, {0.989f, "989 m"}, {0.99f, "0.99 km"}, {2.5f, "2.5 km"}};
    for (const Case& c : cases) EXPECT_EQ(SliderControl::RadiusLabel(c.km), c.label) << c.km;
}

TEST_F(RadiusControlsTest, TheSliderChangesWhileDraggedAndAppliesWithItsEventWhenLetGo) {
    // The analytics event carries the name of the open module, so one is opened before the drag;
    // it is checked below as "test_module".
    app->OpenModule("TestModule");
    driver->Step(2);
    auto* canvas = Engine::RectTransform::Create("Canvas", scene)->Object()->AddComponent<Engine::Canvas>();
    // A high sorting order puts this canvas in front of the app's own, so the injected drag
    // reaches the slider.
    canvas->SetSortingOrder(500);
    Engine::RectTransform* holder = Engine::RectTransform::Create("Holder", canvas->Object());
    holder->SetAnchors({0, 0}, {1, 1});
    holder->SetSizeDelta({0, 0});
    // The holder stays inactive while the slider is added. Enabling then happens at a chosen
    // moment, after the event list is cleared, and what it raises can be counted on its own.
    holder->Object()->SetActive(false);
    SliderControl* control = Orvalis::WorkingHours::AddRadiusSlider(
        holder->Object(), "Radius", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 200}, {0, 0}}, "map_radius_applied");
    radiusEvents.clear();
    holder->Object()->SetActive(true);
    driver->Step(2);
    // Enabling shows the stored radius and writes it back.
    EXPECT_EQ(control->slider->Value(), 2);
    // Index 2 is the third entry of the table, 1 km. Writing it back raises one change and no
    // "applied", because nobody has let go of the handle.
    EXPECT_EQ(control->text->GetText(), "1 km");
    EXPECT_EQ(radiusEvents, std::vector<std::string>{"changed 1 km"});

    radiusEvents.clear();
    loggedEvents.clear();
    Engine::Vector2 handle = Engine::InputInjector::CentreOf(control->sliderHandle->Object());
    // Three thousand units to the left is far beyond the slider's end, so the handle stops at
    // index 0 whatever size the layout gives it.
    input.Drag(handle, {handle.x - 3000, handle.y}, 10);
    EXPECT_EQ(favorites->GetRadiusIndex(), 0);
    EXPECT_EQ(control->text->GetText(), "100 m");
    // How many changes a drag raises depends on the values it passes, so only the last two entries
    // are fixed: the final change, then the one "applied" that letting go adds.
    ASSERT_GE(radiusEvents.size(), 2u);
    EXPECT_EQ(radiusEvents[radiusEvents.size() - 2], "changed 100 m") << "dragging changes the radius as it goes";
    EXPECT_EQ(radiusEvents.back(), "applied 100 m");
    EXPECT_EQ(std::count(radiusEvents.begin(), radiusEvents.end(), "applied 100 m"), 1);
    // The log was emptied before the drag, so a single entry shows that the values passed on the
    // way are not logged, just the one left at release.
    ASSERT_EQ(loggedEvents.size(), 1u);
    EXPECT_EQ(loggedEvents[0].moduleName, "test_module");
    EXPECT_EQ(loggedEvents[0].eventName, "map_radius_applied");
    EXPECT_EQ(loggedEvents[0].value, "100 m");

    // Without a parameter name letting go applies and logs nothing.
    control->parameterName = "  ";
    // Setting the value from code moves the radius to the last index, 10, but does not apply it.
    // The handler for letting go is therefore called directly below. Two spaces count as no
    // parameter name.
    control->slider->SetValue(10);
    EXPECT_EQ(control->text->GetText(), "30 km");
    loggedEvents.clear();
    control->OnSliderValueAppliedEventHandler();
    EXPECT_EQ(radiusEvents.back(), "applied 30 km");
    EXPECT_TRUE(loggedEvents.empty());
}

TEST_F(RadiusControlsTest, TheRadiusWindowMarksTheCurrentRadiusAndOnlyTheToggleSwitchedOnChooses) {
    auto* window = windows->GetWindow<MapRadiusWindow>();
    ASSERT_NE(window, nullptr);
    // There is one toggle for each entry of the radius table, in the same order, so a toggle's
    // position is also its radius index.
    ASSERT_EQ(window->toggles.size(), 11u);
    EXPECT_EQ(window->toggles[0]->Text(), "100 m");
    EXPECT_EQ(window->toggles[10]->Text(), "30 km");
    int radius = 0;
    // Index 4 is 3 km. The first pass therefore goes from 4 to 1 and the second from 1 to 7, so
    // the tapped toggle is never the one already on.
    favorites->SetRadiusIndex(4, radius);
    // Each opening: the current radius marked, and one choice sets one radius.
    for (int chosen : {1, 7}) {
        window->Open(true);
        Settle();
        std::vector<bool> on;
        for (const auto& toggle : window->toggles) on.push_back(toggle->IsOn());
        std::vector<bool> expected(11, false);
        // Exactly one toggle may be on, at the manager's index. The window is reused, so the
        // second pass also shows that the mark moved from where the first opening put it.
        expected[static_cast<std::size_t>(favorites->GetRadiusIndex())] = true;
        EXPECT_EQ(on, expected);
        int before = favorites->GetRadiusIndex();
        radiusEvents.clear();
        input.Tap(window->toggles[static_cast<std::size_t>(chosen)]->Object());
        EXPECT_EQ(favorites->GetRadiusIndex(), chosen);
        // A tap switches one toggle on and the earlier one off. If the one going off also chose
        // its radius, a second event would appear here.
        EXPECT_EQ(radiusEvents.size(), 1u) << "the toggle of " << before << " switched off chooses nothing";
        Settle();
        EXPECT_FALSE(window->IsOpen());
    }
    // The list was cleared in the second pass, so it holds that pass alone: index 7, which is 15
    // km. Choosing here raises "changed" without "applied".
    EXPECT_EQ(radiusEvents, std::vector<std::string>{"changed 15 km"});
}

TEST_F(RadiusControlsTest, SavedLocationsArePickedAndDeletedAndTheDeletionIsSaved) {
    // The start of a run: the settings read (nothing saved yet).
    ASSERT_TRUE(favorites->OnLoadUserSettings());
    auto* window = windows->GetWindow<MapLocationsWindow>();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> picked;
    // The callback notes the name of a picked location, so an empty list later proves that it was
    // not called.
    auto open = [&] {
        window->Open([&](const MapLocation& location) { picked.push_back(location.Name()); }, true);
        Settle();
    };
    auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : window->controls) shown.push_back(row->selectButton->Text());
        return shown;
    };
    open();
    EXPECT_TRUE(window->controls.empty()) << "nothing saved, no rows";
    window->Close(true);
    Settle();

    // Longitude is in x and latitude in y. The position is both the key in the saved locations and
    // part of the location itself, so the two must agree.
    const Engine::Vector2 work{15.98f, 45.81f}, sea{16.44f, 43.51f}, home{14.44f, 45.33f};
    favorites->Map_SavedLocations.insert_or_assign(work, MapLocation(work, "Posao"));
    favorites->Map_SavedLocations.insert_or_assign(sea, MapLocation(sea, "More"));
    favorites->Map_SavedLocations.insert_or_assign(home, MapLocation(home, ""));
    open();
    // Rows come in the order of insertion, not sorted by coordinate or alphabet, and a location
    // without a name still gets its row.
    EXPECT_EQ(names(), (std::vector<std::string>{"Posao", "More", ""}));

    input.Tap(window->controls[0]->deleteButton->Object());
    EXPECT_EQ(names(), (std::vector<std::string>{"More", ""})) << "the list is rebuilt at once";
    EXPECT_FALSE(favorites->Map_SavedLocations.contains(work));
    EXPECT_TRUE(window->IsOpen());

    // Kept through the settings: saved, then loaded over other contents.
    ASSERT_TRUE(favorites->OnSaveUserSettings());
    // The deleted location is put back in memory after saving. A load that merged would leave
    // three entries; finding two shows that loading replaces the contents.
    favorites->Map_SavedLocations.insert_or_assign(work, MapLocation(work, "Posao"));
    ASSERT_TRUE(favorites->OnLoadUserSettings());
    ASSERT_EQ(favorites->Map_SavedLocations.size(), 2u);
    EXPECT_FALSE(favorites->Map_SavedLocations.contains(work));
    EXPECT_EQ(favorites->Map_SavedLocations.find(sea)->second, MapLocation(sea, "More"));

    // A row whose location has gone says so; picking it only closes the window.
    favorites->Map_SavedLocations.erase(home);
    // The entry was erased behind the window's back, so the row still exists. Refresh makes it
    // look its location up again and find nothing.
    window->controls[1]->Refresh();
    EXPECT_EQ(window->controls[1]->selectButton->Text(), "ERROR");
    input.Tap(window->controls[1]->deleteButton->Object());
    EXPECT_EQ(names(), (std::vector<std::string>{"More", "ERROR"})) << "deleting a gone location does nothing";
    input.Tap(window->controls[1]->selectButton->Object());
    Settle();
    // The window closed, yet the callback was not called, so a caller never receives a location
    // that no longer exists.
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(window->IsOpen());

    // Opening again builds the rows from what is saved now. Just one location is left, so row 0 is
    // "More" and the failed row is gone.
    open();
    input.Tap(window->controls[0]->selectButton->Object());
    Settle();
    EXPECT_EQ(picked, std::vector<std::string>{"More"});
    EXPECT_FALSE(window->IsOpen());

    std::vector<Engine::Vector2> renamed;
    Engine::Connection connection =
        MapLocation::OnUpdated.Subscribe([&](Engine::Vector2 position) { renamed.push_back(position); });
    // Renaming raises OnUpdated once, with the position as the key of what changed.
    favorites->Map_SavedLocations.find(sea)->second.SetName("Plaža");
    // The event belongs to the type, not to one location, and the handler refers to a local list.
    // It has to be disconnected before that list goes out of scope.
    MapLocation::OnUpdated.Unsubscribe(connection);
    EXPECT_EQ(renamed, std::vector<Engine::Vector2>{sea});
}

TEST_F(RadiusControlsTest, TheOfficeWindowOffersOnlyAnHttpOrHttpsPage) {
    std::vector<std::string> opened;
    // The display flag and the launcher are shared by the whole process. The launcher here notes
    // the last argument, the address, instead of starting a browser, and both settings are put
    // back at the end so that later tests are not affected.
    Engine::ExternalOpener::SetDisplay(true);
    Engine::ExternalOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    auto* window = windows->GetWindow<RetailerOfficeWindow>();
    ASSERT_NE(window, nullptr);
    auto retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
    retailer->Name = "Kvart";
    auto store = std::make_shared<Orvalis::Database::Models::RetailerStore>();
    // The store is given a plain pointer, so the local retailer must stay alive for as long as the
    // window may read the store.
    store->Retailer = retailer.get();
    store->Name = "Kvart Centar";
    store->Address = "Ilica 1";
    store->City = "Zagreb";
    store->OpenHoursMonday = "08:00-20:00";
    store->OpenHoursSunday = "Closed";

    struct Case {
        const char* url;
        bool offered;
    } cases[] = {{"https://kvart.example/centar", true}, {" http://kvart.example ", true}, {"ftp://kvart.example", false},
                 {"/stores/centar", false},              {"kvart.example", false},         {"", false}};
    // One window is reopened for the whole list, so the button has to be set on each opening,
    // hidden as well as shown. Spaces around an address are accepted; a missing scheme or one
    // other than http and https is not.
    for (const Case& c : cases) {
        store->WebPageUrl = c.url;
        window->Open(store, true);
        EXPECT_EQ(window->openUrlButton->Object()->ActiveSelf(), c.offered) << c.url;
        EXPECT_EQ(window->Url().empty(), !c.offered) << c.url;
    }
    // Monday and Sunday are the two days filled in above. The five empty days leave no line in the
    // text.
    EXPECT_EQ(window->officeInfoText->Text(),
              "<b>Kvart</b>\nKvart Centar\nIlica 1\nZagreb\n\n<b>Radno vrijeme:</b>\n08:00-20:00\nClosed");

    store->WebPageUrl = "https://kvart.example/centar";
    window->Open(store, true);
    // Opening twice, after the openings in the loop, would stack up listeners if each opening
    // added one, and a single tap would then open the page several times.
    window->Open(store, true);
    Settle();
    input.Tap(window->openUrlButton->Object());
    EXPECT_EQ(opened, std::vector<std::string>{"https://kvart.example/centar"}) << "one listener however often opened";

    // Without a store the window must drop what the last one left, both its text and its button.
    window->Open(nullptr, true);
    EXPECT_EQ(window->officeInfoText->Text(), "");
    EXPECT_FALSE(window->openUrlButton->Object()->ActiveSelf());
    Engine::ExternalOpener::SetLauncher(nullptr);
    Engine::ExternalOpener::SetDisplay(std::nullopt);
}
