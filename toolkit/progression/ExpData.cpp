#include "toolkit/progression/ExpData.h"

namespace PellGameplay {

std::string ExpData::Validate() {
    if (levelData.empty()) return "levelData: the table needs at least one row";
    return {};
}

}  // namespace PellGameplay
