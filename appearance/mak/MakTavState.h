// The records of one tav in the tav maker: the working record every edit
// applies to and the stored one a reset returns to. Each edit that steps to
// a neighbouring choice is answered on the bus with the choice it made, so
// that the renderers rebuild the tav.
#pragma once

#include "appearance/mak/MakListener.h"

#include <memory>

class MakTavDescription;

class MakTavState : public MakListener
{
public:
    // Two default records of the first species, for the tav maker's own slot.
    MakTavState();
    MakTavState(const MakTavDescription& record, int index);
    ~MakTavState() override;

    void HandleEventInitCharacter(const MakEventInitCharacter& event) override;
    void HandleEventResetCharacter(const MakEventResetCharacter& event) override;
    void HandleEventStoreCharacter(const MakEventStoreCharacter& event) override;
    void HandleEventChangeCharacter(const MakEventChangeCharacter& event) override;
    void HandleEventMorphCharacter(const MakEventMorphCharacter& event) override;
    void HandleEventSetTraits(const MakEventSetTraits& event) override;
    void HandleEventSetWishes(const MakEventSetWishes& event) override;

    MakTavDescription* GetWorking() const { return working.get(); }
    MakTavDescription* GetStored() const { return stored.get(); }
    int GetIndex() const { return index; }
    // The family line-up renumbers its slots when one is deleted.
    void SetIndex(int slot) { index = slot; }

private:
    std::unique_ptr<MakTavDescription> working;
    std::unique_ptr<MakTavDescription> stored;
    int index = 0;
};
