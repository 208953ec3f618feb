/*
 * Holds the pop-up templates and the canvas as component fields and hands them out through the
 * delegate interface that CoreUI and NetworkSettingsManager call.
 */
#pragma once

#include "core/BaseBehaviour.h"
#include "core/ui/CoreUI.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace PellCore::Interface {

// The start-up object's supply of pop-up templates and the pop-up canvas.
class CoreUIInterface : public BaseBehaviour, public UI::CoreUI::IDelegate {
public:
    static void Describe(engine::TypeBuilder<CoreUIInterface>& t);

    // Returned as a shared pointer, so the template stays alive while a caller copies from it,
    // even if the field changes.
    std::shared_ptr<const engine::Template> GetInfoPopUp() override { return m_popUpInfo; }
    std::shared_ptr<const engine::Template> GetForceConnectionPopUp() override { return m_popUpForceConnection; }
    engine::ui::Canvas* GetCanvas() override { return m_canvas.Get(); }

    std::shared_ptr<const engine::Template> m_popUpInfo;
    std::shared_ptr<const engine::Template> m_popUpForceConnection;
    engine::Ref<engine::ui::Canvas> m_canvas;
};

}  // namespace PellCore::Interface
