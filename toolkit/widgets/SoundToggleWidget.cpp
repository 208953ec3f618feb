/*
 * Flips the music switch, gives effects the same state, and shows one of two objects to match. The
 * widget stores no state of its own.
 */
#include "toolkit/widgets/SoundToggleWidget.h"

#include "engine/core/detail/FieldTraits.h"
#include "toolkit/widgets/detail/WidgetAudio.h"

namespace PellGameplay {

void SoundToggleWidget::Describe(engine::TypeBuilder<SoundToggleWidget>& t) {
    t.Field("m_on", &SoundToggleWidget::m_on)
        .Field("m_off", &SoundToggleWidget::m_off)
        .Operation("OnMusicTooglePressed", &SoundToggleWidget::OnMusicTooglePressed);
}

void SoundToggleWidget::OnMusicTooglePressed() {
    detail::SetMusicAndEffectsEnabled(!detail::MusicEnabled());
    // Reads the switch again, so the objects show the state actually in force, not the one
    // requested.
    Refresh();
}

void SoundToggleWidget::Refresh() {
    const bool on = detail::MusicEnabled();
    if (auto* object = m_on.Get()) object->SetActive(on);
    if (auto* object = m_off.Get()) object->SetActive(!on);
}

}  // namespace PellGameplay
