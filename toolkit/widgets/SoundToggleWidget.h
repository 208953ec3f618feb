#pragma once
// A button that switches music and sound effects on or off together, through the façade's audio
// switches, and shows m_on while music is on and m_off while it is off. Effects follow the music
// switch whatever their own state was.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class SoundToggleWidget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SoundToggleWidget>& t);

    void OnFirstFrame() override { Refresh(); }
    void OnMusicTooglePressed();

    engine::Ref<engine::SceneObject> m_on;
    engine::Ref<engine::SceneObject> m_off;

private:
    void Refresh();
};

}  // namespace PellGameplay
