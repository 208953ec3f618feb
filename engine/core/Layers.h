#pragma once
// Named object layers (at most 32; layer 0 is "Default"). The physics settings fill in the
// project's names; authored files may name a layer instead of giving its number.

#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int COUNT = 32;
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // The bit of each named layer, or'ed together.
    template <class... Names>
    static unsigned Mask(Names... names) {
        unsigned mask = 0;
        ((mask |= NameToLayer(names) >= 0 ? 1u << NameToLayer(names) : 0u), ...);
        return mask;
    }

private:
    static std::array<std::string, COUNT>& Names();
};

}  // namespace engine
