#pragma once
// The phone's gallery on the desktop: the user picks one or several pictures through the
// desktop portal's file chooser when the session bus offers it, else through an in-app picker
// over the pictures folder (XDG_PICTURES_DIR). Pictures load on a worker, scaled down to at
// most MAX_PICTURE_SIDE pixels a side, so a photo of any size can be read for a code.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.hpp"

namespace Engine {

class Texture2D;

struct GalleryPickOptions {
    bool multiple = false;
    std::string mimeType = "image/*";
    // Texts of the in-app picker (the portal's chooser brings its own).
    std::string title = "Choose a picture";
    std::string cancelText = "Cancel";
    std::string doneText = "Done";
    std::string emptyText = "No pictures in this folder";
};

class GalleryPicker {
public:
    static constexpr int MAX_PICTURE_SIDE = 4000;
    // Larger files are not read at all.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 200ull * 1024 * 1024;

    enum class Backend { Auto, Portal, InApp };

    // Completes on the main thread with the chosen files' paths (at most one unless
    // `multiple`); empty when the user cancelled, or when a pick is already open.
    static Task<std::vector<std::string>> PickImages(GalleryPickOptions options = {});
    // Reads a PNG or JPEG file on a worker, scaled down (proportions kept) to at most
    // `maxSide` pixels a side; null when it cannot be read, with the reason logged.
    static Task<std::shared_ptr<Texture2D>> LoadPicture(std::string path, int maxSide = MAX_PICTURE_SIDE);
    // The same on the calling thread; the reason in `error`.
    static std::shared_ptr<Texture2D> LoadPictureNow(const std::filesystem::path& path, int maxSide, std::string* error);

    // Which chooser opens (Auto: the portal when the session bus has it). Per run of the player.
    static void SetBackend(Backend backend);
    // The in-app picker's folder; empty: the user's pictures folder.
    static void SetPicturesFolder(std::filesystem::path folder);
    static std::filesystem::path PicturesFolder();
    // The pictures the in-app picker offers: PNG and JPEG files of the folder, newest first.
    static std::vector<std::filesystem::path> PicturesIn(const std::filesystem::path& folder);
    static bool IsPickOpen();
};

}  // namespace Engine
