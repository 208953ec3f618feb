/*
 * Makes the line from one of two sources: a copy of the template, or a bare child object built by
 * hand. The material and width curve reach only the bare child, so a template's line keeps the
 * look it was authored with.
 */
#include "toolkit/motion/detail/DrawerLine.h"

#include "engine/core/World.h"

namespace PellGameplay::detail {

engine::LineRenderer* CreateDrawerLine(engine::Component& drawer, const std::shared_ptr<const engine::Template>& lineTemplate,
                                       const std::shared_ptr<engine::Material>& material, const engine::Curve& widthCurve) {
    engine::World* world = drawer.GetWorld();
    if (lineTemplate) return world->Instantiate(*lineTemplate, &drawer.GetObject())->GetComponent<engine::LineRenderer>();
    engine::SceneObject* child = world->CreateObject("LineRender", &drawer.GetObject());
    auto* line = child->AddComponent<engine::LineRenderer>();
    if (material) line->SetSharedMaterial(material);
    line->SetWidthCurve(widthCurve);
    return line;
}

}  // namespace PellGameplay::detail
