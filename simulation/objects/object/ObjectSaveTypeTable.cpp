/*
 * Streams a list of definition entries through a ReconBuffer, with one field order serving both
 * directions. DoStream handles the GUID and the loop, and StreamEntry the fields after it. No
 * count is stored: a GUID of 0 ends the list, so a table written without a folder is that
 * terminator alone. On reading, entries go to the folder's selectors or, with no folder, to the
 * visitor.
 */
#include "simulation/objects/object/ObjectSaveTypeTable.h"

#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectFolder.h"

#include <algorithm>
#include <vector>

namespace
{

void StreamEntry(ReconBuffer* buffer, int version, unsigned int* initVersion, unsigned int* mainVersion, short* index,
                 short* type)
{
    if (version > 0)
    {
        buffer->Recon32(initVersion);
        buffer->Recon32(mainVersion);
    }
    buffer->Recon16(index);
    if (version >= 2)
        buffer->Recon16(type);
    // Once a name; written empty and never used.
    BString unused;
    // The string still has to pass through the buffer, or the next GUID would be read from the
    // wrong place.
    buffer->ReconString(unused);
}

} // namespace

void ObjectSaveTypeTable::DoStream(ReconBuffer* buffer, int version)
{
    if (!buffer->IsReading() && !mpFolder)
    {
        unsigned int end = 0;
        buffer->Recon32(&end);
        return;
    }
    if (!buffer->IsReading())
    {
        // In the order of their numbers, which the folder gave them in an
        // order that does not change with look-ups.
        std::vector<ObjSelector*> numbered;
        // A save index of 0 means the selector was given no number, so it stays out of the table.
        for (ObjSelector* selector = mpFolder->GetNextSelector(nullptr); selector;
             selector = mpFolder->GetNextSelector(selector))
            if (selector->mSaveIndex != 0)
                numbered.push_back(selector);
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const ObjSelector* a, const ObjSelector* b) { return a->mSaveIndex < b->mSaveIndex; });
        for (ObjSelector* selector : numbered)
        {
            unsigned int guid = selector->GetGUID();
            unsigned int initVersion = selector->GetInitTreeVersion();
            unsigned int mainVersion = selector->GetMainTreeVersion();
            short index = selector->mSaveIndex;
            short type = selector->GetDefinition().GetType();
            buffer->Recon32(&guid);
            StreamEntry(buffer, version, &initVersion, &mainVersion, &index, &type);
        }
        unsigned int end = 0;
        buffer->Recon32(&end);
        return;
    }
    for (;;)
    {
        unsigned int guid = 0;
        buffer->Recon32(&guid);
        if (buffer->Failed() || guid == 0)
            return;
        unsigned int initVersion = 0;
        unsigned int mainVersion = 0;
        short index = 0;
        short type = -1;
        StreamEntry(buffer, version, &initVersion, &mainVersion, &index, &type);
        // An entry cut short is dropped here, before it can reach a selector or the visitor.
        if (buffer->Failed())
            return;
        if (!mpFolder)
        {
            if (mVisit)
                mVisit(Entry{guid, initVersion, mainVersion, index, type});
            continue;
        }
        ObjSelector* selector = mpFolder->GetSelectorByGUID(static_cast<int>(guid));
        if (!selector)
        {
            // Only records of version 2 and up carry a type; in older ones it stays -1 and no
            // missing index is noted.
            if (type == 2)
                mpFolder->AddMissingPersonIndex(index);
            continue;
        }
        selector->mSaveIndex = index;
        // Version 0 has no tree versions to compare, so persons are reset and other objects are
        // not.
        if (version == 0)
            selector->mNeedsReset = selector->GetIsPerson();
        else
            selector->mNeedsReset =
                initVersion != selector->GetInitTreeVersion() || mainVersion != selector->GetMainTreeVersion();
        mpFolder->forceDataPreload(selector, true);
    }
}
