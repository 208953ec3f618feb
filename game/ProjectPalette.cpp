#include "game/ProjectPalette.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"

void ProjectPalette::Describe(engine::FieldBuilder<ProjectPalette>& f) {
    f.Field("solidBackgroundColor", &ProjectPalette::solidBackgroundColor)
        .Field("ragdollColor", &ProjectPalette::ragdollColor)
        .Field("gradientTopColor", &ProjectPalette::gradientTopColor)
        .Field("gradientBottomColor", &ProjectPalette::gradientBottomColor)
        .Field("startingPlatformColor", &ProjectPalette::startingPlatformColor);
}

std::shared_ptr<ProjectPalette> ProjectPaletteManager::GetPalette(std::int32_t index) const {
    auto entry = GetPaletteForLevel(index);
    auto palette = std::dynamic_pointer_cast<ProjectPalette>(entry);
    if (entry && !palette)
        engine::Log::Error("ProjectPaletteManager: m_palettes entry \"" + entry->GetAssetPath() + "\" is not a ProjectPalette",
                           &GetObject());
    return palette;
}

engine::Color ProjectPaletteManager::GetColourForlocation(std::int32_t paletteIndex, Location location) const {
    auto palette = GetPalette(paletteIndex);
    if (!palette) return MISSING_COLOR;
    switch (location) {
        case Location::BACKGROUND_COLOR: return palette->solidBackgroundColor;
        case Location::GRADIENT_TOP_COLOR: return palette->gradientTopColor;
        case Location::GRADIENT_BOTTOM_COLOR: return palette->gradientBottomColor;
        case Location::MORPH_COLOR: return palette->ragdollColor;
        case Location::STARTING_PLATFORM_COLOR: return palette->startingPlatformColor;
    }
    return MISSING_COLOR;
}
