#include "game/stations/ObjPiece.h"

#include "engine/scene/World.h"
#include "game/stations/ItemID.h"

void ObjPiece::InitData(ItemID* _parentItem, int _index, float _deltaTIme) {
    m_parentItem = _parentItem;
    m_index = _index;
    m_timer = 0.8f * _deltaTIme;
    m_deltatime = _deltaTIme;
}

void ObjPiece::ResetTime(float _newdelTime) {
    m_deltatime = _newdelTime;
}

void ObjPiece::ReCreate() {
    m_timer = 0.0f;
    m_finish = false;
}

void ObjPiece::Update() {
    // A piece that was never bound to a station has nothing to grow for.
    if (m_finish || !m_parentItem) return;
    m_timer += world().clock().deltaTime();
    if (m_timer >= m_deltatime) {
        m_finish = true;
        StartCoroutine(m_parentItem->CreateObj(this));
    }
}
