// Picking pictures from the gallery through the in-app picker, and loading them for reading.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty picture folder and sends picks to the in-app picker, where a test
// can press, mark and cancel without a user.
class GalleryTest : public Testing::PlayerFixture {
protected:
    // The base class is built first, so its temporary folder already exists when the picture
    // folder is created in it.
    GalleryTest() {
        folder = temp.Path() / "Pictures";
        fs::create_directories(folder);
        GalleryPicker::SetBackend(GalleryPicker::Backend::InApp);
        GalleryPicker::SetPicturesFolder(folder);
    }
    // Sets the file's time back by ageSeconds. Files written right after each other could share a
    // time, which would leave a newest-first order to chance.
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes, int ageSeconds = 0) {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Has to follow the write, since writing sets the time to now. The stream has already
        // closed by this point.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
        return path;
    }
    // The pixels are never set, as these tests look only at a picture's size and whether it loads.
    static std::vector<std::uint8_t> Png(int width, int height) {
        Texture2D picture(width, height);
        return picture.EncodeToPNG();
    }
    // Starts a pick; the answer lands in `picked`.
    void Pick(bool multiple) {
        // Clears the answer of an earlier pick, so a test can't mistake it for the new one.
        picked.reset();
        GalleryPicker::PickImages({.multiple = multiple}).Then([this](const std::vector<std::string>& paths) { picked = paths; });
    }
    fs::path folder;
    // Empty until the pick is answered. A cancelled pick is an answer too, but one with an empty
    // list, so tests check both levels.
    std::optional<std::vector<std::string>> picked;
};

TEST_F(GalleryTest, TheInAppPickerOffersTheFolderPicturesNewestFirst) {
    // The ending counts in any case of letters, as new.PNG shows. The text file is left out
    // although it is the newest, and so is a folder whose name ends like a picture.
    Write("old.jpg", Png(2, 2), 300);
    Write("new.PNG", Png(2, 2), 10);
    Write("notes.txt", {'h', 'i'}, 0);
    fs::create_directories(folder / "album.png");
    EXPECT_EQ(GalleryPicker::PicturesIn(folder), (std::vector<fs::path>{folder / "new.PNG", folder / "old.jpg"}));
    // A folder that doesn't exist gives an empty list instead of an exception.
    EXPECT_TRUE(GalleryPicker::PicturesIn(temp.Path() / "none").empty());
}

TEST_F(GalleryTest, OnePictureIsPickedByATapAndNoneByCancel) {
    // The newer of the two, so it is listed first and gets the row named "Picture 0".
    fs::path a = Write("a.png", Png(2, 2), 20);
    Write("b.png", Png(2, 2), 30);
    Pick(false);
    InAppPicturePicker* picker = InAppPicturePicker::Current.Get();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(GalleryPicker::IsPickOpen());
    ASSERT_EQ(picker->Pictures().size(), 2u);
    // A second pick while one is open gets nothing and leaves the first alone.
    std::optional<std::vector<std::string>> second;
    // Answered during the call with an empty list, which the caller can't tell from a cancel.
    GalleryPicker::PickImages().Then([&](const std::vector<std::string>& paths) { second = paths; });
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->empty());
    EXPECT_EQ(InAppPicturePicker::Current.Get(), picker);

    // The row's button is what a tap presses.
    auto buttons = picker->Object()->GetComponentsInChildren<Button>();
    auto row = std::find_if(buttons.begin(), buttons.end(), [](Button* b) { return b->Object()->Name() == "Picture 0"; });
    ASSERT_NE(row, buttons.end());
    (*row)->Press();
    // The answer comes while the button is pressed and the pick is closed at once, but the picker
    // object itself lasts until the next step.
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, (std::vector<std::string>{a.string()}));
    EXPECT_FALSE(GalleryPicker::IsPickOpen());
    driver->Step();
    EXPECT_EQ(InAppPicturePicker::Current.Get(), nullptr) << "the picker is gone";

    // Also shows that an answered pick leaves the gallery free for the next one.
    Pick(false);
    ASSERT_TRUE(InAppPicturePicker::Current);
    InAppPicturePicker::Current->Cancel();
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->empty());

    // A picker that goes away without an answer counts as cancelled.
    Pick(false);
    ASSERT_TRUE(InAppPicturePicker::Current);
    // The object is really removed in the next step, and only then does the waiting caller get its
    // empty list. Without that answer the pick would stay open and turn away all later ones.
    Destroy(InAppPicturePicker::Current->Object());
    driver->Step();
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->empty());
    EXPECT_FALSE(GalleryPicker::IsPickOpen());
}

TEST_F(GalleryTest, SeveralPicturesAreMarkedThenTakenInListOrder) {
    // The ages fix the list order as a, b, c, so these are indices 0, 1 and 2 below.
    fs::path a = Write("a.png", Png(2, 2), 10);
    Write("b.png", Png(2, 2), 20);
    fs::path c = Write("c.png", Png(2, 2), 30);
    Pick(true);
    InAppPicturePicker* picker = InAppPicturePicker::Current.Get();
    ASSERT_NE(picker, nullptr);
    // Marked last to first, so that a result in order of marking would differ from the expected
    // list order.
    picker->Choose(2);
    picker->Choose(0);
    picker->Choose(1);
    // Choosing a marked picture again takes the mark away, which leaves b out of the result.
    picker->Choose(1);
    // Beyond the three pictures: ignored, with no effect on the other marks.
    picker->Choose(7);
    EXPECT_FALSE(picked.has_value()) << "marking is not picking";
    EXPECT_TRUE(picker->IsMarked(0));
    EXPECT_FALSE(picker->IsMarked(1));
    picker->Confirm();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, (std::vector<std::string>{a.string(), c.string()}));
}

TEST_F(GalleryTest, AnEmptyFolderStillOpensAPickerToCancel) {
    Pick(false);
    ASSERT_TRUE(InAppPicturePicker::Current);
    EXPECT_TRUE(InAppPicturePicker::Current->Pictures().empty());
    // There is no row 0 here. Choosing it must neither fail nor answer the pick, which stays open
    // for the cancel.
    InAppPicturePicker::Current->Choose(0);
    EXPECT_FALSE(picked.has_value());
    InAppPicturePicker::Current->Cancel();
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->empty());
}

TEST_F(GalleryTest, PicturesLoadOnAWorkerAndBigOnesAreScaledDown) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool loads;
        int width, height;
    };
    std::vector<std::uint8_t> cut = Png(40, 40);
    // Half of a valid PNG begins like a picture but ends too early. It has to count as not
    // loadable, not come back half filled.
    cut.resize(cut.size() / 2);
    // The longer side is limited to 4000 and the other follows in proportion: 1100 * 4000 / 4400 =
    // 1000. For the tall one, 50 * 4000 / 4001 is just under 50, so the width has to be rounded;
    // cutting it off would give 49.
    const std::vector<Case> cases = {
        {"small.png", Png(300, 200), true, 300, 200},
        {"wide.png", Png(4400, 1100), true, 4000, 1000},
        {"tall.png", Png(50, 4001), true, 50, 4000},
        {"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, false, 0, 0},
        {"cut.png", cut, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = Write(c.name, c.bytes);
        // The optional tells whether the answer has come, the pointer whether the picture loaded.
        // A null pointer is the answer for a failed load.
        std::optional<std::shared_ptr<Texture2D>> loaded;
        GalleryPicker::LoadPicture(path.string()).Then([&](const std::shared_ptr<Texture2D>& t) { loaded = t; });
        // Loading ends on a worker at no fixed step, so the wait is for the answer, with an upper
        // bound.
        ASSERT_TRUE(driver->RunUntil([&] { return loaded.has_value(); }, 600));
        ASSERT_EQ(*loaded != nullptr, c.loads);
        if (!c.loads) continue;
        EXPECT_EQ((*loaded)->Width(), c.width);
        EXPECT_EQ((*loaded)->Height(), c.height);
    }
    std::optional<std::shared_ptr<Texture2D>> missing;
    GalleryPicker::LoadPicture((folder / "gone.png").string()).Then([&](const std::shared_ptr<Texture2D>& t) { missing = t; });
    ASSERT_TRUE(driver->RunUntil([&] { return missing.has_value(); }, 600));
    EXPECT_EQ(*missing, nullptr);
    // The text file, the cut file and the missing one each leave a line in the log. The bound is
    // open upwards because successful loads may log as well.
    EXPECT_GE(log.Count("GalleryPicker: "), 3);
}

TEST_F(GalleryTest, ACodeInAPictureTooBigToKeepIsStillRead) {
    std::shared_ptr<Texture2D> qr = CodeWriter::Draw("KARTICA-77", CodeFormat::QRCode, 800, 800);
    // Wider than a picture may stay, so loading has to shrink it by 4000 / 4200. A code 800 pixels
    // wide ends up about 762 wide, with edges that no longer fall on whole pixels.
    Texture2D photo(4200, 1200);
    std::vector<Color32> pixels(4200 * 1200, Color32(230, 230, 230));
    // A code of 800x800 lands exactly in the middle: (4200-800)/2 = 1700 columns in and
    // (1200-800)/2 = 200 rows up.
    for (int y = 0; y < qr->Height(); ++y)
        for (int x = 0; x < qr->Width(); ++x) pixels[static_cast<std::size_t>(y + 200) * 4200 + x + 1700] = qr->GetPixel32(x, y);
    photo.SetPixels32(pixels);
    fs::path path = Write("photo.png", photo.EncodeToPNG());
    std::string error;
    // Loads on the calling thread, so no frames have to be stepped; the reason for a failure comes
    // back in error.
    std::shared_ptr<Texture2D> loaded = GalleryPicker::LoadPictureNow(path, GalleryPicker::MAX_PICTURE_SIDE, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->Width(), 4000);
    // Reads the shrunken picture, so this covers the whole way of a picked photo from file to
    // text.
    std::optional<DecodedCode> read = CodeReader::Read(*loaded);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "KARTICA-77");
}

}  // namespace
