// Every object's overhead sprite, one per object with a sprite slot, kept
// in the order they were made. The game-wide globals own the one manager.
#pragma once

#include "foundation/containers/ENodeList.h"

class ERC;
class ESpriteRender;
class SpriteSlot;
class cXObject;

class ESpriteRenderMan : public TNodeList<ESpriteRender*>
{
public:
    ESpriteRenderMan();
    ~ESpriteRenderMan();
    ESpriteRenderMan(const ESpriteRenderMan&) = delete;
    ESpriteRenderMan& operator=(const ESpriteRenderMan&) = delete;

    ESpriteRender* AddSprite(cXObject* object);
    void MarkSprite(cXObject* object);
    void SetSprite(SpriteSlot* slot);
    void Update();
    void RemoveMarkedSprites();
    void DrawIntoOrderTable();
    void DrawDirectly(ERC* rc);

    // The first sprite of the object; null without one.
    ESpriteRender* Find(const cXObject* object) const;
    int Count() const;
};
