#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class Text;
class Transform;
class World;
}  // namespace eng

// The settings: a gear control at the end of the heads-up bar ("hud-settings") opens a panel
// with three switches, each a button named for what it sets: "haptic" (vibration on or off),
// "sound" (on or off) and "fps" (120, 60 or 30 frames a second, for battery). Every press
// saves at once and takes effect at once; "settings-close" or a tap beside the panel closes it.
// Where the program can hand the save over (an eng::SaveTransfer is installed, as on the web
// page), a fourth row "Your save" holds "save-export", "save-import" and "save-restore".
// The panel also puts the saved settings into effect when the game starts.
class SettingsPanel : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_root;  // the backdrop and the panel, hidden while closed
    eng::Ref<eng::Text> m_hapticText;
    eng::Ref<eng::Text> m_soundText;
    eng::Ref<eng::Text> m_fpsText;

    // Builds the gear on the screen canvas and the closed panel.
    static SettingsPanel* Build(eng::World& world, eng::Transform* screenCanvas);

    bool IsOpen() const;
    void Open();
    void Close();
    void OnHaptic();
    void OnSound();
    void OnFps();
    // The switches show the saved settings.
    void Refresh();

    void Awake() override;
};
