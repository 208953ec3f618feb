#include "toolkit/palette/SimplePalette.h"

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void SimplePaletteScriptable::Describe(engine::FieldBuilder<SimplePaletteScriptable>&) {}

void SimplePaletteManager::Describe(engine::TypeBuilder<SimplePaletteManager>& t) {
    t.Field("m_palettes", &SimplePaletteManager::m_palettes);
}

std::shared_ptr<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(std::int32_t levelIndex) const {
    if (m_palettes.empty()) {
        engine::Log::Error("SimplePaletteManager: m_palettes is empty", &GetObject());
        return nullptr;
    }
    const auto n = static_cast<std::int32_t>(m_palettes.size());
    const std::int32_t index = ((levelIndex % n) + n) % n;
    return m_palettes[static_cast<std::size_t>(index)];
}

}  // namespace PellGameplay
