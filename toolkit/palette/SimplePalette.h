#pragma once
// Palettes: authored data assets, and the designer-ordered list that picks one per level number.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/core/AssetDatabase.h"

namespace PellGameplay {

// The base type of a palette; projects derive their own colour sets from it.
class SimplePaletteScriptable : public engine::DataAsset {
public:
    static void Describe(engine::FieldBuilder<SimplePaletteScriptable>&);
};

class SimplePaletteManager : public PellCore::MonoSingleton<SimplePaletteManager> {
public:
    static void Describe(engine::TypeBuilder<SimplePaletteManager>& t);

    // The entry at levelIndex modulo the number of palettes, so level 1 takes the entry at index 1
    // and the entry at index 0 serves the multiples of the count. None (after logging) when the
    // list is empty.
    virtual std::shared_ptr<SimplePaletteScriptable> GetPaletteForLevel(std::int32_t levelIndex) const;
    // An empty entry of m_palettes gives the levels that take it the missing colour.
    void ReportFaults(engine::ValidationReport& report) const override;

    // Designer-set.
    std::vector<std::shared_ptr<SimplePaletteScriptable>> m_palettes;

protected:
    void Init() override {}
};

}  // namespace PellGameplay
