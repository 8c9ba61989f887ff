// The catalogue's descriptions of user-made persons as the appearance
// records: made, copied, streamed and named through the record itself. The
// game installs it in place of the town's own at start-up.
#pragma once

#include "simulation/town/services/TownServices.h"

class MakCatalogServices : public TownCatalogServices
{
public:
    void* CreateTavDescription(int species) override;
    void DestroyTavDescription(void* description) override;
    // Null for a description that is no appearance record.
    void* CopyTavDescription(const void* description) override;
    // The record as the 'User' entry keeps it, its marker first. A read
    // fails on a missing marker or a record the stream refuses.
    bool StreamTavDescription(void* description, ReconBuffer* buffer, int version) override;
    // Nothing makes thumbnails yet: none is stored with the record.
    int GetTavDescriptionThumbnailId(const void* description) override;
};
