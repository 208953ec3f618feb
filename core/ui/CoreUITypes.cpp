/*
 * Enters the pop-up and widget types in the engine's type registry and describes the fields of
 * CoreUIInterface.
 */
#include "core/ui/CoreUITypes.h"

#include "core/ui/CoreUIInterface.h"
#include "core/ui/PopUps.h"
#include "core/ui/Widgets.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellCore::UI {

void RegisterCoreUITypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Interface::CoreUIInterface>("CoreUIInterface");
    // Its destructor is pure virtual, so no object is ever exactly a PopUpBase; the entry serves
    // the two types below, which name it as their base and do not list OnClosedPopUpPressed
    // themselves.
    registry.Register<PopUpBase>("PopUpBase");
    registry.Register<PopUpInfo, PopUpBase>("PopUpInfo");
    registry.Register<PopUpForceConnection, PopUpBase>("PopUpForceConnection");
    registry.Register<LoadingSpinnerWidget>("LoadingSpinnerWidget");
    registry.Register<PellamCanvas>("PellamCanvas");
}

}  // namespace PellCore::UI

namespace PellCore::Interface {

void CoreUIInterface::Describe(engine::TypeBuilder<CoreUIInterface>& t) {
    t.Field("m_popUpInfo", &CoreUIInterface::m_popUpInfo)
        .Field("m_popUpForceConnection", &CoreUIInterface::m_popUpForceConnection)
        .Field("m_canvas", &CoreUIInterface::m_canvas);
}

}  // namespace PellCore::Interface
