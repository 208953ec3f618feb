#pragma once
// Shows the straight path of each POSITION movement on its object as a two-point line, from
// m_initial to m_end, made before the first frame: a copy of m_lineRenderTemplate as a child
// (drawn only when the copy carries a line renderer), or a new "LineRender" child whose material
// and width curve the drawer sets. Other movement types are not drawn. A drawer needs a
// PatternMovement on its object; it adds one when there is none.

#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace PellGameplay {

class PatternDrawer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PatternDrawer>& t);
    void OnCreate() override;
    void OnFirstFrame() override;
    void ReportFaults(engine::ValidationReport& report) const override;

    // The (m_initial, m_end) pairs of the object's POSITION movements, in component order.
    static std::vector<std::pair<engine::Vec3, engine::Vec3>> LineSegments(const engine::SceneObject& object);

    std::shared_ptr<const engine::Template> m_lineRenderTemplate;
    std::shared_ptr<engine::Material> m_lineMat;
    engine::Curve m_lineCurve;
};

}  // namespace PellGameplay
