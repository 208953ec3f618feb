#pragma once
// A list of ranking rows built once, before the widget's first frame, from the ranking's order
// at that moment: one copy of the template row per entry, under the layout. It does not follow
// later changes.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Layout.h"
#include "toolkit/widgets/RankingCell.h"

namespace PellGameplay {

class RankingWidget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RankingWidget>& t);

    void OnFirstFrame() override;

    // The template row; usually an inactive object. Its copies are shown.
    engine::Ref<RankingCell> m_cellModel;
    engine::Ref<engine::ui::VerticalLayoutGroup> m_layout;
};

}  // namespace PellGameplay
