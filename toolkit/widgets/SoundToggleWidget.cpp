#include "toolkit/widgets/SoundToggleWidget.h"

#include "toolkit/widgets/detail/WidgetAudio.h"

namespace PellGameplay {

void SoundToggleWidget::OnMusicTooglePressed() {
    detail::SetMusicAndEffectsEnabled(!detail::MusicEnabled());
    Refresh();
}

void SoundToggleWidget::Refresh() {
    const bool on = detail::MusicEnabled();
    if (auto* object = m_on.Get()) object->SetActive(on);
    if (auto* object = m_off.Get()) object->SetActive(!on);
}

}  // namespace PellGameplay
