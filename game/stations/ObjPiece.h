#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ItemID;

// One crop slot of a station: a marker node with its own growth clock. When the clock runs out
// the piece stops and has its station grow the crop (ItemID::CreateObj) on this piece's object.
class ObjPiece : public eng::Component {
public:
    // Seconds grown so far.
    float m_timer = 0.0f;
    // Seconds a crop takes to grow on this piece.
    float m_deltatime = 0.0f;
    // The piece's index in its station's m_objPiece and m_objs.
    int m_index = 0;
    // The station.
    eng::Ref<ItemID> m_parentItem;
    // The clock has stopped: a crop is being made or sits in the slot.
    bool m_finish = false;

    // Binds the piece to its station; a fresh piece starts four fifths grown.
    void InitData(ItemID* _parentItem, int _index, float _deltaTIme);
    void ResetTime(float _newdelTime);
    // Restarts the clock from zero.
    void ReCreate();

    void Update() override;
};
