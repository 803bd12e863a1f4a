#pragma once

#include <vector>

#include "engine/input/Key.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// The designer's view of the level being played: its markers drawn the way the scene editor
// draws them, over the running game. Queue and idle spots are spheres of their radius and
// colour, service pairs two spheres (the customer's and the worker's colour), unlock boxes
// blocks of size x 0.3 x size in their colour, first-unlock areas flat outlines, each with its
// index in its list ("Q0", "I0", "P0", "B0", "A0"; "W" for the first worker's box). The markers
// come from the level's scene file, so boxes already opened are still shown where they stood.
// The key toggles it; it follows level changes while on.
class DesignerView : public eng::Component {
public:
    static constexpr eng::Key kKey = eng::Key::F2;

    void Update() override;
    void Show(bool on);
    bool shown() const { return m_shown; }
    // The marker objects now standing (for tests).
    size_t markerCount() const { return m_markers.size(); }

private:
    bool m_shown = false;
    eng::Ref<eng::GameObject> m_level;  // the level object the markers were made for
    std::vector<eng::Ref<eng::GameObject>> m_markers;

    void Build();
    void Clear();
};
