/*
 * Writes, rereads and describes person records by setting up a tiny world with one person in it
 * and running that person's own ReconStream. PersonScope installs the catalogue, registry and
 * services globally for the length of one call, so each public function opens a scope first and
 * does its work inside it. A spec or a record fills the person, and Write or the describing code
 * takes the contents out again. Once a person exists, Forget has to run before the scope closes,
 * on the refused paths too.
 */
#include "tools/dump/records/people/PersonRecordDump.h"

#include "appearance/record/MakCatalogServices.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/appearance/AppearanceDump.h"

#include <cstdio>
#include <cstring>

namespace
{

// Must equal the guid of the "visitor" definition in kDatabase, because PersonScope looks the kind
// up by this number.
constexpr unsigned int kPersonKind = 5120;

const char* kDatabase = R"({"objects": [
    {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
    {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2}]},
    {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]},
    {"name": "visitor", "definitions": [{"id": 1, "guid": 5120, "type": 2}]}]})";
const char* kCreateATav = R"({"tables": [{"name": "Tav::NPC", "fields": [{"name": "key", "type": "string"}],
    "rows": [{"name": "Baby", "key": "npc_baby"}]}]})";
const char* kObjectTables =
    R"({"tables": [{"name": "RumbleDataElement", "fields": [{"name": "strength", "type": "i32"}],
    "rows": [{"name": "soft", "strength": 3}]}]})";

// Answers only the size of the world, 16 by 16; everything else is left to the base class.
class World : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 16; }
    int GetWorldRows() override { return 16; }
};

// A catalogue with a person kind, a registry and one person of the kind,
// for the life of a write or a read; what was installed before comes back.
class PersonScope
{
public:
    // The pointers are taken in the initialiser list, before the body installs anything, so the
    // destructor can put them back.
    PersonScope()
        : mPreviousFolder(GetObjectFolder()), mPreviousRegistry(ObjectModule::Get()),
          mPreviousCatalog(&GetCatalogServices())
    {
        std::string error;
        tavsdisc::CompileObjectDatabase(kDatabase, mImage, error);
        ObjectFolder::DatabaseSources sources;
        sources.objects = &mObjects.Tables();
        sources.createATav = &mCreateATav.Tables();
        sources.image = mImage.data();
        sources.size = static_cast<unsigned int>(mImage.size());
        SetObjectWorldServices(&mWorld);
        // An own look kept aside by the animator is an appearance record.
        SetCatalogServices(&mCatalog);
        // The folder is filled and installed before the registry starts, and the person's selector
        // is looked up in it further down.
        mFolder.Init("./", true, sources);
        SetObjectFolder(&mFolder);
        SetObjectModule(&mRegistry);
        mRegistry.Init();
        cXPerson::InstallPersonClass();
        // The person class is installed just before this. If no object is made, or one that is not
        // a cXPerson, the cast leaves person null and the callers give up.
        person = dynamic_cast<cXPerson*>(
            mRegistry.ConstructObject(mFolder.GetSelectorByGUID(static_cast<int>(kPersonKind)), nullptr));
        if (person && mRegistry.AddObject(person, 0) != 0)
            person->Initialize();
    }
    PersonScope(const PersonScope&) = delete;
    PersonScope& operator=(const PersonScope&) = delete;
    ~PersonScope()
    {
        // The objects are killed first, while this scope's registry, folder and services are still
        // installed. The globals are then changed before the members they point to are destroyed,
        // which happens after this body ends.
        mRegistry.KillAllObjects();
        mRegistry.Destroy();
        cXPerson::UninstallPersonClass();
        SetObjectModule(mPreviousRegistry);
        SetObjectFolder(mPreviousFolder);
        SetObjectWorldServices(nullptr);
        SetCatalogServices(mPreviousCatalog);
    }

    // Null when no person could be made, so it is checked before use. It must not be kept beyond
    // the scope, whose destructor kills the registry's objects.
    cXPerson* person = nullptr;

private:
    ObjectFolder* mPreviousFolder;
    ObjectModule* mPreviousRegistry;
    CatalogServices* mPreviousCatalog;
    // Members are destroyed in reverse order, so the tables, the image, the world and the
    // catalogue, declared ahead of the folder and registry, outlive both.
    tavsdisc::CompiledTableSet mObjects{kObjectTables};
    tavsdisc::CompiledTableSet mCreateATav{kCreateATav};
    tavsdisc::Bytes mImage;
    World mWorld;
    MakCatalogServices mCatalog;
    ObjectFolder mFolder;
    ObjectModule mRegistry;
};

using dumptext::Append;

// Passes the person's streaming to CountAndWrite as a callback. A failed write gives an empty
// vector, never a partial record.
std::vector<unsigned char> Write(cXPerson* person, int version)
{
    records::Written written =
        records::CountAndWrite([&](ReconBuffer* buffer) { person->ReconStream(buffer, version, false); });
    return written.failed ? std::vector<unsigned char>() : written.bytes;
}

// Nothing the person holds may name it once the scope ends. The slots a
// record names are the house's to check when it loads the whole house; read
// alone, a slot may name the person itself, which the registry would chase
// for ever when it kills the person.
void Forget(cXPerson* person)
{
    person->GetObjectStackNC().clear();
    while (person->GetQueue().Count() > 0)
        person->GetQueue().Remove(0);
    for (int slot = 0; slot < person->CountObjectSlots(); ++slot)
        person->GetObjectSlot(slot)->occupant = 0;
}

// Copies the float's bytes into an integer of the same size, so 1.0f gives 0x3F800000. Printed
// beside %g, which rounds to six digits, it shows the exact value.
unsigned int Bits(float value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Fills the scope's person from the spec, streams it out and then empties it again. The result is
// empty when no person could be made or the write failed.
std::vector<unsigned char> WritePersonRecord(const PersonRecordSpec& spec, int version)
{
    PersonScope scope;
    cXPerson* person = scope.person;
    if (!person)
        return {};
    // Sets every saved entry, so nothing from the person's initialisation remains. With personData
    // {5, 7}, entries 0 and 1 become 5 and 7 and the rest 0; values beyond kSavedPersonData are
    // ignored.
    for (int i = 0; i < cXPerson::kSavedPersonData; ++i)
        person->SetPersonData(i, i < static_cast<int>(spec.personData.size()) ? spec.personData[i] : 0);
    for (const PersonRecordSpec::Queued& queued : spec.queue)
    {
        // The person is passed for both object arguments, which is one reason Forget must empty
        // the queue later. The flags are set before Enqueue, as nothing touches the entry
        // afterwards.
        Interaction interaction(person, person, queued.entry, queued.priority);
        interaction.SetMustRun(queued.mustRun);
        interaction.SetRunAsSub(queued.runAsSub);
        interaction.SetContinuation(queued.continuation);
        person->GetQueue().Enqueue(interaction);
    }
    for (const PersonRecordSpec::Stacked& stacked : spec.objectStack)
        person->GetObjectStackNC().push_back(cXPerson::ObjectRecord{person, stacked.depth, stacked.changeIcon});
    // Cleared first so that the record holds the spec's increments and none the person already
    // had.
    person->GetMotiveIncsNC().clear();
    for (const PersonRecordSpec::Increment& increment : spec.increments)
        person->GetMotiveIncsNC().push_back(cXPerson::MotiveInc{increment.commodity, increment.delta, increment.limit});
    person->SetHasCurrentAction(spec.running);
    person->GetFBA().SetNeed(static_cast<Simulation::CommodityKind>(spec.need));
    // With any other kind of animator the props and skill values of the spec are left out without
    // a message.
    if (auto* animator = dynamic_cast<HeadlessAnimator*>(person->GetAnimator()))
    {
        AnimatorRecord record;
        for (const auto& [draw, model] : spec.props)
            record.props.push_back({draw, model});
        record.playing = spec.skillPlaying;
        // The fraction travels as raw bits, so no float conversion can alter it.
        record.fractionBits = spec.fractionBits;
        record.cursor = spec.cursor;
        record.skill = spec.skill;
        record.events = spec.events;
        animator->SetSavedRecord(std::move(record));
    }

    // Writing has to come before Forget, which empties the very queue and stack that are streamed.
    std::vector<unsigned char> bytes = Write(person, version);
    Forget(person);
    return bytes;
}

// Reads the record into a person and writes that person back at the same version. Unlike passes
// elsewhere, read must not be null, since it is set unconditionally. True with an empty result
// means that the reading worked but the writing back failed.
std::vector<unsigned char> RereadPersonRecord(const std::vector<unsigned char>& record, int version, bool* read)
{
    PersonScope scope;
    *read = false;
    if (!scope.person)
        return {};
    std::vector<unsigned char> bytes(record);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    scope.person->ReconStream(&reader, version, false);
    if (reader.Failed())
    {
        // A refused read may already have filled part of the person, so it is emptied here as
        // well.
        Forget(scope.person);
        return {};
    }
    *read = true;
    std::vector<unsigned char> written = Write(scope.person, version);
    Forget(scope.person);
    return written;
}

std::string DescribePersonRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    PersonScope scope;
    cXPerson* person = scope.person;
    std::string text;
    if (passes)
        *passes = false;
    if (!person)
        return "person record: no person to read it into\n";
    std::vector<unsigned char> bytes(record);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    person->ReconStream(&reader, version, false);
    // Added before the check for failure, so a refused record still shows its version and size.
    Append(text, "person record 'PERS', version %d, %d bytes\n", version, static_cast<int>(record.size()));
    if (reader.Failed())
    {
        Forget(person);
        text += std::string("  refused: ") + reader.GetReason().GetText() + "\n";
        return text;
    }
    if (const auto* animator = dynamic_cast<const HeadlessAnimator*>(person->GetAnimator()))
    {
        const AnimatorRecord& saved = animator->GetSavedRecord();
        Append(text, "  animator: %d props\n", static_cast<int>(saved.props.size()));
        for (std::size_t i = 0; i < saved.props.size(); ++i)
            Append(text, "    %d: model 0x%08X, %s\n", static_cast<int>(i), saved.props[i].model,
                   saved.props[i].draw ? "drawn" : "not drawn");
        // Turns the saved bits back into a float for printing: 0x3F000000 shows as +0.5.
        float fraction = 0.0f;
        std::memcpy(&fraction, &saved.fractionBits, sizeof fraction);
        Append(text, "    skill: %s, animation 0x%08X, cursor %d ms (+%g), %d notes\n",
               saved.playing ? "playing" : "not playing", saved.skill, saved.cursor, static_cast<double>(fraction),
               saved.events);
        // Versions before kOwnLookVersion get a wording of their own, so that "no" means the
        // record could have held a look and did not.
        Append(text, "    own look kept aside: %s\n",
               version < AnimatorRecord::kOwnLookVersion ? "(not in this version)"
               : saved.ownLook                           ? "yes"
                                                         : "no");
        // The cast gives null both for no look and for a look of another class, and the fields are
        // then not described.
        if (const auto* look = dynamic_cast<const MakTavDescription*>(saved.ownLook))
            text += DescribeAppearanceFields(*look);
    }
    // Collected apart from the main text so that an empty string can stand for all zeros. Entry 3
    // holding 5 adds " 3=5".
    std::string data;
    for (int i = 0; i < cXPerson::kSavedPersonData; ++i)
        if (person->GetPersonData(i) != 0)
            Append(data, " %d=%d", i, person->GetPersonData(i));
    text += "  person data:" + (data.empty() ? std::string(" all 0") : data) + "\n";
    const ActionQueue& queue = person->GetQueue();
    Append(text, "  queued interactions: %d\n", queue.Count());
    for (int i = 0; i < queue.Count(); ++i)
    {
        const Interaction& entry = queue.Peek(i);
        Append(text, "    %d: id %u, entry %d, priority %d, action tree %d, flags 0x%X\n", i, entry.GetUniqueID(),
               entry.GetEntryIndex(), entry.GetPriority(), entry.GetActionTreeID(), entry.GetFlags());
    }
    const auto& stack = person->GetObjectStack();
    Append(text, "  object stack: %d\n", static_cast<int>(stack.size()));
    // A stack record without an object prints object 0.
    for (std::size_t i = 0; i < stack.size(); ++i)
        Append(text, "    %d: object %d, depth %d, change icon %s\n", static_cast<int>(i),
               stack[i].object ? stack[i].object->GetID() : 0, stack[i].depth, stack[i].changeIcon ? "yes" : "no");
    const auto& increments = person->GetMotiveIncs();
    Append(text, "  commodity increments: %d\n", static_cast<int>(increments.size()));
    for (std::size_t i = 0; i < increments.size(); ++i)
        Append(text, "    %d: commodity 0x%08X, delta %g (0x%08X), limit %g (0x%08X)\n", static_cast<int>(i),
               static_cast<unsigned int>(increments[i].commodity), static_cast<double>(increments[i].delta),
               Bits(increments[i].delta), static_cast<double>(increments[i].limit), Bits(increments[i].limit));
    Append(text, "  running: %s\n", person->HasCurrentAction() ? "yes" : "no");
    Append(text, "  autonomy need: 0x%08X\n", static_cast<unsigned int>(person->GetFBA().GetNeed()));
    // The record passes only when reading stops exactly at its end. Stopping at 96 of 100 bytes
    // prints 4 left over and leaves passes false.
    if (reader.GetPosition() != static_cast<int>(record.size()))
        Append(text, "  %d bytes left over\n", static_cast<int>(record.size()) - reader.GetPosition());
    else if (passes)
        *passes = true;
    // Comes after the last line of text, because the queue and stack described above are emptied
    // here.
    Forget(person);
    return text;
}
