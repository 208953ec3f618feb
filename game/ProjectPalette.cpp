/*
 * Turns a palette number and a place on screen into a colour that can be drawn. The manager finds
 * the palette entry, checks its type and picks the field for the place; Usable then replaces a
 * colour that was left out and clamps the rest. ReportFaults judges the raw fields by the same
 * rules but changes none of them, so the correction is made again at each lookup.
 */
#include "game/ProjectPalette.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"

void ProjectPalette::Describe(engine::FieldBuilder<ProjectPalette>& f) {
    f.Field("solidBackgroundColor", &ProjectPalette::solidBackgroundColor)
        .Field("ragdollColor", &ProjectPalette::ragdollColor)
        .Field("gradientTopColor", &ProjectPalette::gradientTopColor)
        .Field("gradientBottomColor", &ProjectPalette::gradientBottomColor)
        .Field("startingPlatformColor", &ProjectPalette::startingPlatformColor);
}

// There are two ways to get nothing: no entry was found, which is not logged here, or the entry
// has another type, which is logged with its asset path.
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
        case Location::BACKGROUND_COLOR: return ProjectPalette::Usable(palette->solidBackgroundColor);
        case Location::GRADIENT_TOP_COLOR: return ProjectPalette::Usable(palette->gradientTopColor);
        case Location::GRADIENT_BOTTOM_COLOR: return ProjectPalette::Usable(palette->gradientBottomColor);
        // The place and the field go by different names here: MORPH_COLOR reads ragdollColor.
        case Location::MORPH_COLOR: return ProjectPalette::Usable(palette->ragdollColor);
        case Location::STARTING_PLATFORM_COLOR: return ProjectPalette::Usable(palette->startingPlatformColor);
    }
    // Reached by a number cast to Location that matches none of its values, such as 9.
    return MISSING_COLOR;
}

namespace {
// All four channels must be NaN, as in UNSET; a colour with a single NaN counts as set but out of
// range. NaN never equals itself, so comparing with UNSET would not work.
bool IsUnset(const engine::Color& c) { return std::isnan(c.r) && std::isnan(c.g) && std::isnan(c.b) && std::isnan(c.a); }
bool InRange(float channel) { return channel >= 0.f && channel <= 1.f; }
}  // namespace

engine::Color ProjectPalette::Usable(const engine::Color& c) {
    // Must come before the clamp, which would turn the four NaN channels into 0, a fully
    // transparent black, and hide that the colour is missing. A set colour such as (1.4, -0.2,
    // 0.5, 1) comes out as (1, 0, 0.5, 1).
    if (IsUnset(c)) return ProjectPaletteManager::MISSING_COLOR;
    // NaN fails every comparison: it is clamped to 0.
    auto clamp = [](float v) { return v >= 1.f ? 1.f : v > 0.f ? v : 0.f; };
    return {clamp(c.r), clamp(c.g), clamp(c.b), clamp(c.a)};
}

void ProjectPalette::ReportFaults(engine::ValidationReport& report) const {
    for (auto [name, colour] : {std::pair{"solidBackgroundColor", &solidBackgroundColor}, std::pair{"ragdollColor", &ragdollColor},
                                std::pair{"gradientTopColor", &gradientTopColor},
                                std::pair{"gradientBottomColor", &gradientBottomColor},
                                std::pair{"startingPlatformColor", &startingPlatformColor}}) {
        const engine::Color& c = *colour;
        // Tested first because NaN also fails InRange: a missing colour would otherwise be
        // reported as out of range. Each colour gives at most one fault.
        if (IsUnset(c)) {
            report.Fault(name, "missing; shown in the missing colour (magenta)");
        } else if (!InRange(c.r) || !InRange(c.g) || !InRange(c.b) || !InRange(c.a)) {
            report.Fault(name, "[" + engine::ShortNumber(c.r) + ", " + engine::ShortNumber(c.g) + ", " +
                                   engine::ShortNumber(c.b) + ", " + engine::ShortNumber(c.a) +
                                   "] has a channel outside 0..1; it is clamped");
        }
    }
}
