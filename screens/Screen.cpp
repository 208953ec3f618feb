/*
 * Gives screens their default ways out, both popping the shared stack, and describes their fields
 * and operations by name.
 */
#include "screens/Screen.h"

#include "engine/core/detail/FieldTraits.h"
#include "screens/ScreenManager.h"

namespace UI {

void Screen::Describe(engine::TypeBuilder<Screen>& t) {
    t.Field("m_screenID", &Screen::m_screenID)
        .Field("m_uiAnimator", &Screen::m_uiAnimator)
        .Operation("OnBackPressed", &Screen::OnBackPressed)
        .Operation("OnBlackClicked", &Screen::OnBlackClicked);
}

// The pop names no screen: it acts on the stack, not on this object.
void Screen::OnBackPressed() { ScreenManager::Instance()->PopScreen(); }

void Screen::OnBlackClicked() { ScreenManager::Instance()->PopScreen(); }

}  // namespace UI
