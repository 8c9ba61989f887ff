// The persons' side of the object scene services: the animation an
// object's animate node names is looked up in the persons' animation tables
// and handed to the passive influences of the person it plays on. The game
// derives its scene services from this.
#pragma once

#include "simulation/objects/services/ObjectSceneServices.h"

class PersonSceneServices : public ObjectSceneServices
{
public:
    int ResolvePassiveInfluenceAnim(cXObject* object, StackElem* frame, const XPrimParam& params,
                                    unsigned int* anim) override;
    void SetSkillNameID(cXObject* target, unsigned int anim) override;
};
