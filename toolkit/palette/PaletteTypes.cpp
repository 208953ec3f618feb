/*
 * The palette goes in as an asset and its manager as an ordinary type, each under a string equal
 * to its class name.
 */
#include "toolkit/palette/PaletteTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/palette/SimplePalette.h"

namespace PellGameplay {

void RegisterPaletteTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.RegisterAsset<SimplePaletteScriptable>("SimplePaletteScriptable");
    registry.Register<SimplePaletteManager>("SimplePaletteManager");
}

}  // namespace PellGameplay
