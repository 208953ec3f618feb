/*
 * Wraps a level number around the designer's list to pick a palette, and reports the list's empty
 * entries for validation. An empty list is logged and gives null, while an empty entry is handed
 * out as null without a log, so callers must expect null in both cases.
 */
#include "toolkit/palette/SimplePalette.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void SimplePaletteScriptable::Describe(engine::FieldBuilder<SimplePaletteScriptable>&) {}

void SimplePaletteManager::Describe(engine::TypeBuilder<SimplePaletteManager>& t) {
    t.Field("m_palettes", &SimplePaletteManager::m_palettes);
}

std::shared_ptr<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(std::int32_t levelIndex) const {
    // Besides reporting the error, this return keeps n from being 0 in the modulo below.
    if (m_palettes.empty()) {
        engine::Log::Error("SimplePaletteManager: m_palettes is empty", &GetObject());
        return nullptr;
    }
    const auto n = static_cast<std::int32_t>(m_palettes.size());
    // C++ gives a negative remainder for a negative level, hence the second step: with n = 3,
    // level -1 gives -1, then (-1 + 3) % 3 = 2, the last entry.
    const std::int32_t index = ((levelIndex % n) + n) % n;
    return m_palettes[static_cast<std::size_t>(index)];
}

void SimplePaletteManager::ReportFaults(engine::ValidationReport& report) const {
    for (std::size_t i = 0; i < m_palettes.size(); ++i)
        if (!m_palettes[i])
            report.Fault("m_palettes[" + std::to_string(i) + "]",
                         "no palette; the levels that take this entry are shown in the missing colour");
}

}  // namespace PellGameplay
