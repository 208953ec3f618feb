#pragma once

#include <string_view>

namespace PellCore {

// The core layer's version, stored in every save-data envelope and by the usage statistics.
struct EmbededVersion {
    static constexpr std::string_view Version = "0.0.1.0";
};

}  // namespace PellCore
