/*
 * Supplies the counter-model table to the objects' display models, reading it from the database on
 * the first request and keeping it until the next Install. A failed read is reported once and not
 * tried again before then.
 */
#include "game/display/GameObjectModels.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "presentation/objects/CounterModelTable.h"
#include "presentation/objects/ITavsObjectModel.h"

namespace
{

class GameObjectModelServices : public ObjectModelServices
{
public:
    const std::vector<ECntrMdlLkupNode>& GetCounterModelTable() override
    {
        if (!mRead)
        {
            mRead = true;
            auto* objects = static_cast<ERQuickdata*>(_quickdataman.AddRef(CounterModelRow::kDatabase));
            EReadReason reason;
            const bool have =
                objects && objects->IsLoaded() && ReadCounterModelTable(&objects->GetTables(), mTable, &reason);
            // Without the table a counter keeps its plain model and no sink
            // piece is drawn on it.
            if (!have)
                FaultPrintf("objects: no counter-model table (%s); counters show no sinks\n",
                            objects ? reason.GetText() : "no \"TAVSOBJECTS\" tables");
            if (objects)
                _quickdataman.DelRef(objects, kDelRefDefault);
        }
        // Callers get a reference to the member even after a failed read, so they need no null
        // check but must cope with an empty table.
        return mTable;
    }
    void Reset()
    {
        mRead = false;
        // References handed out earlier stay valid but see the emptied table.
        mTable.clear();
    }

private:
    bool mRead = false;
    std::vector<ECntrMdlLkupNode> mTable;
};

GameObjectModelServices gServices;

} // namespace

namespace GameObjectModels
{

void Install()
{
    // Clears the cache before registering, so a repeated Install leads to a new read.
    gServices.Reset();
    SetObjectModelServices(&gServices);
}

} // namespace GameObjectModels
