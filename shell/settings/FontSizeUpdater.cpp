/*
 * Picks a size for the chosen group and writes it to the listed texts. Enabling subscribes Apply
 * to the manager's change event, and disabling removes it again.
 */
#include "shell/settings/FontSizeUpdater.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "shell/settings/FontSizeManager.hpp"

using Orvalis::User::FontSizeGroup;
using Orvalis::User::FontSizeManager;

int FontSizeUpdater::SizeFor(FontSizeGroup group, int maxSizeOverride) {
    // Returns before the cap is looked at: with a cap of 40, Small stays 50 while Large becomes
    // 40.
    if (group == FontSizeGroup::Small) return FONT_SIZE_SMALL;
    int size = group == FontSizeGroup::Large ? FONT_SIZE_LARGE : FONT_SIZE_MEDIUM;
    return maxSizeOverride >= 0 ? std::min(size, maxSizeOverride) : size;
}

FontSizeUpdater* FontSizeUpdater::Follow(Engine::Text* text, int maxSizeOverride) {
    if (!text) return nullptr;
    auto* updater = text->Object()->AddComponent<FontSizeUpdater>();
    updater->maxSizeOverride = maxSizeOverride;
    updater->textComponents.emplace_back(text);
    // Outside a build scope the updater was enabled before it knew its text.
    if (updater->IsActiveAndEnabled())
        if (FontSizeManager* manager = FontSizeManager::Instance.Get()) updater->Apply(manager->FontSizeGroup);
    return updater;
}

void FontSizeUpdater::OnEnable() {
    // The settings controller initialises the manager before any screen is built.
    FontSizeManager* manager = FontSizeManager::Instance.Get();
    if (!manager) return;
    manager->OnFontSizeChanged.Subscribe(this, &FontSizeUpdater::Apply);
    // The event reports only changes, so the current size has to be applied once here.
    Apply(manager->FontSizeGroup);
}

void FontSizeUpdater::OnDisable() {
    if (FontSizeManager* manager = FontSizeManager::Instance.Get())
        manager->OnFontSizeChanged.Unsubscribe(this, &FontSizeUpdater::Apply);
}

void FontSizeUpdater::Apply(FontSizeGroup group) {
    const int size = SizeFor(group, maxSizeOverride);
    // Empty references are skipped, so a missing text doesn't stop the others.
    for (const auto& text : textComponents)
        if (text) text->SetFontSize(static_cast<float>(size));
}
