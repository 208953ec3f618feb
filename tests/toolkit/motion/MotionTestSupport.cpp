/*
 * Sets up a world for the motion tests and fills it with test objects. The constructor registers
 * the render, UI and motion types first, because MakeSpline builds from JSON that names its
 * component type as text. MakeSpline then passes its result through Attach, the same way in that
 * tests use for objects of their own.
 */
#include "tests/toolkit/motion/MotionTestSupport.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "toolkit/motion/MotionTypes.h"

namespace motion_test {

MotionFixture::MotionFixture() {
    engine::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    PellGameplay::RegisterMotionTypes();
}

engine::SceneObject* MotionFixture::Attach(const std::shared_ptr<engine::SceneObject>& object,
                                           engine::SceneObject* parent) {
    world.AttachAndActivate(object, parent, -1);
    return object.get();
}

PellGameplay::Spline* MotionFixture::MakeSpline(std::vector<Vec3> points, std::vector<Mode> modes, bool loop,
                                                bool distributed) {
    // Built from an authored description, as scenes give splines their points and modes.
    engine::Json component{{"type", "Spline"}, {"m_loop", loop}, {"m_distributedEvaluation", distributed}};
    engine::Json jsonPoints = engine::Json::array();
    for (const Vec3& p : points) jsonPoints.push_back({p.x, p.y, p.z});
    component["m_points"] = jsonPoints;
    // One mode is needed per anchor, and anchors are every third point: 7 points give (7 - 1) / 3
    // + 1 = 3. The size is unsigned, so points must hold at least one entry when modes is empty.
    if (modes.empty()) modes.assign((points.size() - 1) / 3 + 1, Mode::Free);
    engine::Json jsonModes = engine::Json::array();
    for (Mode m : modes) jsonModes.push_back(static_cast<int>(m));
    component["m_modes"] = jsonModes;
    engine::Json object{{"name", "Spline"}, {"components", engine::Json::array({component})}};
    engine::Json document{{"objects", engine::Json::array({object})}};
    auto built = assets.BuildObjects(document, "spline test");
    EXPECT_TRUE(built.Ok()) << built.ErrorText();
    // A failed build is recorded above as a test failure, and the caller gets nullptr.
    if (!built.Ok()) return nullptr;
    Attach(built.Value().front());
    return built.Value().front()->GetComponent<PellGameplay::Spline>();
}

std::vector<Vec3> MotionFixture::StraightChain(const std::vector<float>& lengths) {
    std::vector<Vec3> points{Vec3(0.f)};
    float x = 0.f;
    // Lengths {3, 6} give x = 0, 1, 2, 3, 5, 7, 9: neighbouring curves share an anchor.
    for (float length : lengths) {
        points.push_back(Vec3(x + length / 3.f, 0.f, 0.f));
        points.push_back(Vec3(x + 2.f * length / 3.f, 0.f, 0.f));
        x += length;
        points.push_back(Vec3(x, 0.f, 0.f));
    }
    return points;
}

}  // namespace motion_test
