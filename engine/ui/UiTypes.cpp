/*
 * Enters the UI's component types in the global TypeRegistry, each under a string name. It is one
 * flat list, run through a single call at start-up before those names are needed.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/detail/FieldTraits.h"  // LandscapeRect describes its fields in its header
#include "engine/ui/Anchoring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Motion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shapes.h"

namespace engine::ui {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    // A base comes before the types that name it as their second argument: Graphic before Image,
    // Text and RoundedRect, Selectable before Button. TextShadow names none, as it is a plain
    // Component.
    r.Register<Graphic>("Graphic");
    r.Register<Image, Graphic>("Image");
    r.Register<Text, Graphic>("Text");
    r.Register<Selectable>("Selectable");
    r.Register<Button, Selectable>("Button");
    r.Register<LayoutElement>("LayoutElement");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<RoundedRect, Graphic>("RoundedRect");
    r.Register<TextShadow>("TextShadow");
    r.Register<SafeAreaRect>("SafeAreaRect");
    r.Register<LandscapeRect>("LandscapeRect");
    r.Register<UiTween>("UiTween");
    r.Register<ButtonSquash>("ButtonSquash");
}

}  // namespace engine::ui
