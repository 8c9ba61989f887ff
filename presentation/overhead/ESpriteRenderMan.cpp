/*
 * Keeps a list of heap-allocated sprites and passes the frame's update and draw calls to each in
 * list order. Requests from outside only set flags on a sprite. Update first runs every sprite and
 * then sweeps the list, where flagged sprites are deleted or set up again. Lookups are plain walks
 * that compare object pointers.
 */
#include "presentation/overhead/ESpriteRenderMan.h"

#include "presentation/overhead/ESpriteRender.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/object/cXObject.h"

ESpriteRenderMan::ESpriteRenderMan() : TNodeList<ESpriteRender*>(true) {}

ESpriteRenderMan::~ESpriteRenderMan()
{
    DeleteAll();
}

ESpriteRender* ESpriteRenderMan::AddSprite(cXObject* object)
{
    auto* sprite = new ESpriteRender(object);
    AddTail(sprite);
    return sprite;
}

void ESpriteRenderMan::MarkSprite(cXObject* object)
{
    // The walk goes on after a match, so every sprite of the object is marked, not just the first.
    for (ENodeListNode* it = Head(); it; it = Next(it))
    {
        ESpriteRender* sprite = GetData(it);
        if (sprite->GetObject() == object)
            sprite->Mark();
    }
}

void ESpriteRenderMan::SetSprite(SpriteSlot* slot)
{
    if (!slot)
        return;
    const SimObject* owner = slot->GetObject();
    for (ENodeListNode* it = Head(); it; it = Next(it))
    {
        ESpriteRender* sprite = GetData(it);
        if (static_cast<const SimObject*>(sprite->GetObject()) == owner)
        {
            // Just the first match is flagged, and a slot whose owner has no sprite changes
            // nothing.
            sprite->MarkAsNew();
            return;
        }
    }
}

void ESpriteRenderMan::Update()
{
    for (ENodeListNode* it = Head(); it; it = Next(it))
        GetData(it)->Update();
    // The sweep comes last, so a sprite marked during its own Update is gone before this call
    // returns.
    RemoveMarkedSprites();
}

void ESpriteRenderMan::RemoveMarkedSprites()
{
    ENodeListNode* it = Head();
    while (it)
    {
        // The next node is read first because the current one may be removed below.
        ENodeListNode* next = Next(it);
        ESpriteRender* sprite = GetData(it);
        if (sprite->IsMarked())
        {
            // The node leaves the list before the sprite is deleted, so the list never holds a
            // dead pointer.
            Remove(it);
            delete sprite;
        }
        else if (sprite->IsNew())
        {
            sprite->SetSprite();
        }
        it = next;
    }
}

void ESpriteRenderMan::DrawIntoOrderTable()
{
    for (ENodeListNode* it = Head(); it; it = Next(it))
        GetData(it)->DrawIntoOrderTable();
}

void ESpriteRenderMan::DrawDirectly(ERC* rc)
{
    for (ENodeListNode* it = Head(); it; it = Next(it))
        GetData(it)->DrawDirectly(rc);
}

ESpriteRender* ESpriteRenderMan::Find(const cXObject* object) const
{
    for (ENodeListNode* it = Head(); it; it = Next(it))
    {
        if (GetData(it)->GetObject() == object)
            return GetData(it);
    }
    return nullptr;
}

int ESpriteRenderMan::Count() const
{
    int n = 0;
    for (ENodeListNode* it = Head(); it; it = Next(it))
        ++n;
    return n;
}
