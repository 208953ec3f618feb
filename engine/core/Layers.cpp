/*
 * Keeps the table that maps layer numbers to names, created on first use with layer 0 named and
 * the rest empty.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

namespace engine {

std::array<std::string, Layers::COUNT>& Layers::Names() {
    static std::array<std::string, COUNT> names = [] {
        std::array<std::string, COUNT> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

// The lowest layer wins when two share a name. Unnamed layers are skipped, so an empty name gives
// -1 instead of the first free layer.
int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    // An empty string stands for both a number out of range and an unnamed layer.
    if (layer < 0 || layer >= COUNT) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= COUNT) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0.." + std::to_string(COUNT - 1));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
