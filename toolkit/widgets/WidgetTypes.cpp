/*
 * Enters the HUD widget components in the engine's type registry, each under a text name equal to
 * its class name. The single function keeps no state: it takes the registry by reference once and
 * makes its entries there one after another. A further widget needs both its header included here
 * and its own Register call.
 */
#include "toolkit/widgets/WidgetTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/widgets/CoinWidget.h"
#include "toolkit/widgets/ExperienceWidget.h"
#include "toolkit/widgets/HudGalleryDriver.h"
#include "toolkit/widgets/RankingCell.h"
#include "toolkit/widgets/RankingWidget.h"
#include "toolkit/widgets/RealTimeRankingWidget.h"
#include "toolkit/widgets/ResourcesWidget.h"
#include "toolkit/widgets/ScoreWidget.h"
#include "toolkit/widgets/SoundToggleWidget.h"
#include "toolkit/widgets/TextWriter.h"
#include "toolkit/widgets/TimerWidget.h"
#include "toolkit/widgets/TouchArea.h"

namespace PellGameplay {

void RegisterWidgetTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<CoinWidget>("CoinWidget");
    registry.Register<ResourcesWidget>("ResourcesWidget");
    registry.Register<ExperienceWidget>("ExperienceWidget");
    registry.Register<ScoreWidget>("ScoreWidget");
    registry.Register<RankingCell>("RankingCell");
    registry.Register<RankingWidget>("RankingWidget");
    registry.Register<RealTimeRankingWidget>("RealTimeRankingWidget");
    registry.Register<TimerWidget>("TimerWidget");
    registry.Register<TextWriter>("TextWriter");
    // Names Selectable, the class TouchArea derives from, as a second type; the other entries pass
    // one.
    registry.Register<TouchArea, engine::ui::Selectable>("TouchArea");
    registry.Register<SoundToggleWidget>("SoundToggleWidget");
    registry.Register<HudGalleryDriver>("HudGalleryDriver");
}

}  // namespace PellGameplay
