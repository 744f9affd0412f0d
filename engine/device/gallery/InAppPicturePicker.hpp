#pragma once
// The gallery picker the app draws itself when the desktop has no portal: a full-screen list
// of the pictures folder's files above every screen. A tap on a file picks it (or, when
// several may be picked, marks it until Done); Cancel, or the picker going away, picks
// nothing. The callback runs once.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {

struct GalleryPickOptions;
class Image;

class InAppPicturePicker : public Component {
public:
    static constexpr int SORTING_ORDER = 30000;
    using Done = std::function<void(std::vector<std::string>)>;

    // The open picker, or none.
    static inline Ref<InAppPicturePicker> Current;

    static InAppPicturePicker* Show(const GalleryPickOptions& options, std::vector<std::filesystem::path> pictures,
                                    Done done);

    const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }
    bool Multiple() const { return multiple_; }
    // A tap on the row of picture `index`.
    void Choose(int index);
    bool IsMarked(int index) const;
    // Done: the marked pictures, in list order (none marked: as Cancel).
    void Confirm();
    void Cancel();

    void OnDestroy() override;

private:
    void Finish(std::vector<std::string> chosen);
    void Build(const GalleryPickOptions& options);

    std::vector<std::filesystem::path> pictures_;
    std::vector<bool> marked_;
    std::vector<Ref<Image>> rowBackgrounds_;
    Done done_;
    bool multiple_ = false;
    bool finished_ = false;
};

}  // namespace Engine
