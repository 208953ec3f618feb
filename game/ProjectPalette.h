#pragma once
// The game's palettes: five colours named by where they are used, and the lookup of a colour
// place in the palette of a level number.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Math.h"
#include "toolkit/palette/SimplePalette.h"

// A colour left out of the file reads as UNSET; it is reported when the palette loads and shown
// as ProjectPaletteManager::MISSING_COLOR. Channels outside 0..1 are reported and clamped.
class ProjectPalette : public PellGameplay::SimplePaletteScriptable {
public:
    static constexpr float NOT_SET = std::numeric_limits<float>::quiet_NaN();
    static constexpr engine::Color UNSET{NOT_SET, NOT_SET, NOT_SET, NOT_SET};

    static void Describe(engine::FieldBuilder<ProjectPalette>& f);

    void ReportFaults(engine::ValidationReport& report) const override;
    // The colour as shown: the missing colour for one left out, channels clamped to 0..1.
    static engine::Color Usable(const engine::Color& colour);

    engine::Color solidBackgroundColor = UNSET;
    engine::Color ragdollColor = UNSET;
    engine::Color gradientTopColor = UNSET;
    engine::Color gradientBottomColor = UNSET;
    engine::Color startingPlatformColor = UNSET;
};

class ProjectPaletteManager : public PellGameplay::SimplePaletteManager {
public:
    enum class Location : std::int32_t {
        BACKGROUND_COLOR = 0,
        GRADIENT_TOP_COLOR = 1,
        GRADIENT_BOTTOM_COLOR = 2,
        MORPH_COLOR = 3,
        STARTING_PLATFORM_COLOR = 4,
    };
    // The colour of a place outside the table, and of a palette that cannot be found.
    static constexpr engine::Color MISSING_COLOR{1, 0, 1, 1};

    // The scene's palette manager as the game's own type; none when the registered one is not.
    static ProjectPaletteManager* Instance() { return GetTypedInstance<ProjectPaletteManager>(); }

    // None (after logging) when the entry is not a ProjectPalette.
    std::shared_ptr<ProjectPalette> GetPalette(std::int32_t index) const;
    engine::Color GetColourForlocation(std::int32_t paletteIndex, Location location) const;
};

ENGINE_ENUM_NAMES(ProjectPaletteManager::Location, {"BACKGROUND_COLOR", ProjectPaletteManager::Location::BACKGROUND_COLOR},
                  {"GRADIENT_TOP_COLOR", ProjectPaletteManager::Location::GRADIENT_TOP_COLOR},
                  {"GRADIENT_BOTTOM_COLOR", ProjectPaletteManager::Location::GRADIENT_BOTTOM_COLOR},
                  {"MORPH_COLOR", ProjectPaletteManager::Location::MORPH_COLOR},
                  {"STARTING_PLATFORM_COLOR", ProjectPaletteManager::Location::STARTING_PLATFORM_COLOR});
