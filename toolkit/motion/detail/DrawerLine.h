#pragma once
// The line a drawer draws into, made as a child of the drawer's object.

#include <memory>

#include "engine/animation/Curve.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprites.h"

namespace PellGameplay::detail {

// A copy of lineTemplate and its line renderer (none when the copy has none: no fallback line),
// or, without a template, a new "LineRender" child with a line renderer that takes the material
// (when set) and the width curve.
engine::LineRenderer* CreateDrawerLine(engine::Component& drawer, const std::shared_ptr<const engine::Template>& lineTemplate,
                                       const std::shared_ptr<engine::Material>& material, const engine::Curve& widthCurve);

}  // namespace PellGameplay::detail
