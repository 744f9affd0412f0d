/*
 * Checks how holidays and store groups read from JSON are looked up and joined. Holiday data
 * answers for an exact moment, and stores reach it through the controller, which has to exist and
 * be given its data first; destroying it takes the holidays away again. A group's retailer, types
 * and stores are linked to one another by Bind, which must run before those links are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/models/RetailerStore.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/core/Component.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"
#include "support/PlayerFixture.hpp"

using Engine::DateTime;
using Orvalis::Database::Models::Holiday;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursData_ClientDTO;

namespace {

class WorkingHoursControllerTests : public Testing::PlayerFixture {};

// Two holidays share one midnight and a third is at noon, which covers duplicates and times of
// day. If decoding fails the error is reported and null returned, so callers assert the result
// before using it.
std::shared_ptr<WorkingHoursController::InitializationData> DataWithHolidays() {
    auto decoded = Engine::JsonRecord::Decode<std::shared_ptr<WorkingHoursController::InitializationData>>(R"({
        "Holidays": [{"Id": 1, "NameEn": "Easter Monday", "Date": "2026-04-06T00:00:00"},
                     {"Id": 2, "NameEn": "Second", "Date": "2026-04-06T00:00:00"},
                     {"Id": 3, "NameEn": "Noon", "Date": "2026-05-01T12:00:00"}]})");
    EXPECT_TRUE(decoded) << decoded.Error();
    return decoded ? decoded.Value() : nullptr;
}

}  // namespace

TEST_F(WorkingHoursControllerTests, GetHolidayByDateMatchesToTheTick) {
    auto data = DataWithHolidays();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->GetHolidayByDate(DateTime(2026, 4, 6)));
    EXPECT_EQ(data->GetHolidayByDate(DateTime(2026, 4, 6))->Id, 1);  // the first of two
    EXPECT_EQ(data->GetHolidayByDate(DateTime(2026, 5, 1, 12, 0))->Id, 3);
    // The holiday on 1 May is stored at noon, so midnight of the same day does not find it.
    EXPECT_EQ(data->GetHolidayByDate(DateTime(2026, 5, 1)), nullptr);
    EXPECT_EQ(data->GetHolidayByDate(DateTime(2026, 4, 6).AddTicks(1)), nullptr);
    EXPECT_EQ(WorkingHoursController::InitializationData().GetHolidayByDate(DateTime(2026, 4, 6)), nullptr);
}

TEST_F(WorkingHoursControllerTests, StoresSeeTheHolidaysOnlyWhileTheControllerLives) {
    RetailerStore store;
    store.Holiday1Date = DateTime(2026, 4, 6);
    store.Holiday1OpenHours = "08:00-13:00";
    std::shared_ptr<Holiday> holiday;

    Engine::SceneObject* object = MakeObject("WorkingHoursController");
    auto* controller = object->AddComponent<WorkingHoursController>();
    ASSERT_EQ(WorkingHoursController::Instance.Get(), controller);
    // The controller exists but has no data, and the lookup must cope with that. The date asked
    // about is four days before the holiday.
    EXPECT_FALSE(store.HasHoliday1(DateTime(2026, 4, 2), holiday));  // no holidays yet

    controller->SetData(DataWithHolidays());
    ASSERT_TRUE(store.HasHoliday1(DateTime(2026, 4, 2), holiday));
    EXPECT_EQ(holiday->NameEn, "Easter Monday");

    Engine::Destroy(object);
    // The controller is gone once the step has run. The lookup then also resets its output to
    // null, so the holiday found earlier is not left behind.
    driver->Step();
    EXPECT_FALSE(store.HasHoliday1(DateTime(2026, 4, 2), holiday));
    EXPECT_EQ(holiday, nullptr);
}

TEST(WorkingHoursGroupTests, BindingAGroupBindsTypesThenStores) {
    auto decoded = Engine::JsonRecord::Decode<WorkingHoursData_ClientDTO>(R"({"Groups": [{
        "Retailer": {"Id": 7, "Name": "Konzum"},
        "StoreTypes": [{"Id": 1, "Name": "Super"}, {"Id": 2, "Name": "Maxi"}],
        "Stores": [{"Id": 10, "RetailerStoreTypeId": 2, "Geolocation": "45.8150, 15.9819"},
                   {"Id": 11, "RetailerStoreTypeId": 9}]}]})");
    ASSERT_TRUE(decoded) << decoded.Error();
    auto& group = *decoded.Value().Groups.at(0);
    group.Bind();
    EXPECT_EQ(group.StoreTypes[1]->Retailer.Get(), group.Retailer.get());
    EXPECT_EQ(group.Stores[0]->Retailer.Get(), group.Retailer.get());
    EXPECT_EQ(group.Stores[0]->RetailerStoreType.Get(), group.StoreTypes[1].get());
    // The text gives latitude first, while the vector keeps longitude in x, so x is the second
    // number, 15.9819.
    EXPECT_FLOAT_EQ(group.Stores[0]->GeolocationVector.x, 15.9819f);
    EXPECT_FALSE(group.Stores[1]->RetailerStoreType);  // no such type in the group
}
