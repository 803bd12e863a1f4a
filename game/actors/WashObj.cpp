/*
 * Switches two optional objects in opposition, dirt against shine; an unset reference is skipped.
 */
#include "game/actors/WashObj.h"

namespace {
void SetShown(const eng::Ref<eng::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void WashObj::InitCloth() {
    SetShown(脏效果, true);
    SetShown(干净效果, false);
}

void WashObj::OpeFinish() {
    SetShown(脏效果, false);
    SetShown(干净效果, true);
}
