/*
 * Decides whether a person may use one interaction on an object, and builds the menu of those that
 * pass. TestInteraction runs cheap state tests first and then the script trees through RunTree,
 * which borrows the person's temps until the destructor puts them back. For a menu,
 * AppendInteractionsForMenu walks the object's tree table and sends each candidate through
 * RunMenuCheckTree. While a check tree runs, MakeNewMenuItem can add its own items through the
 * static menu pointers, so those must be set before the test starts. The list is singly linked and
 * owns its items.
 */
#include "simulation/person/autonomy/ObjTestTav.h"

#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/town/record/Neighbor.h"

ObjTestTav* ObjTestTav::sMenuBuilder = nullptr;
InteractionList* ObjTestTav::sMenu = nullptr;
Interaction* ObjTestTav::sInteraction = nullptr;

InteractionList::iterator& InteractionList::iterator::operator++()
{
    if (mAt)
        mAt = mAt->next;
    return *this;
}

void InteractionList::push_back(const Interaction& interaction)
{
    push_back(new Interaction(interaction));
}

// Takes ownership of the pointer: remove and clear delete it, so the caller must not. Null is
// ignored.
void InteractionList::push_back(Interaction* interaction)
{
    if (!interaction)
        return;
    Node* node = new Node{interaction, nullptr};
    if (mpTail)
        mpTail->next = node;
    else
        mpHead = node;
    mpTail = node;
}

int InteractionList::size() const
{
    int n = 0;
    for (const Node* at = mpHead; at; at = at->next)
        ++n;
    return n;
}

// Deletes the item as well as its node, so the iterator passed in must not be used or advanced
// afterwards. A node that isn't in this list is left alone.
void InteractionList::remove(const iterator& at)
{
    Node* gone = at.mAt;
    if (!gone)
        return;
    Node* before = nullptr;
    if (gone == mpHead)
        mpHead = gone->next;
    else
    {
        for (before = mpHead; before && before->next != gone; before = before->next)
        {
        }
        if (!before)
            return;
        before->next = gone->next;
    }
    // When the removed node was the only one, before is still null, so head and tail both end up
    // null and the next push_back starts a new list.
    if (gone == mpTail)
        mpTail = before;
    delete gone->item;
    delete gone;
}

void InteractionList::clear()
{
    while (mpHead)
    {
        Node* next = mpHead->next;
        delete mpHead->item;
        delete mpHead;
        mpHead = next;
    }
    mpTail = nullptr;
}

ObjTestTav::ObjTestTav(cXPerson* person, cXObject* object) : mpPerson(person)
{
    SetStackObject(object);
}

// Does nothing unless RunTree saved the temps, so a tester that ran no tree leaves the person's
// temps as they are.
ObjTestTav::~ObjTestTav()
{
    if (!mpTempsOwner)
        return;
    for (int i = 0; i < cXObject::kTempCount; ++i)
        mpTempsOwner->SetTemp(i, mSavedTemps[i]);
    mpTempsOwner = nullptr;
}

void ObjTestTav::SetStackObject(cXObject* object)
{
    mpStackObject = object ? object->GetInteractionLeaderObject() : nullptr;
}

// Overwrites both flags, so a code that is neither hidden nor disabled clears them. Codes 3, 4 and
// 5 give colors 1, 2 and 3, the disabled code gives 4, and the rest give 0.
void ObjTestTav::SetupInteractionColors(Interaction* interaction, short code)
{
    if (!interaction)
        return;
    interaction->SetHidden(code == kCodeHidden);
    interaction->SetDisabled(code == kCodeDisabled);
    unsigned int color = 0;
    switch (code)
    {
    case 3:
        color = 1;
        break;
    case 4:
        color = 2;
        break;
    case 5:
        color = 3;
        break;
    case kCodeDisabled:
        color = 4;
        break;
    default:
        break;
    }
    interaction->SetTextColor(static_cast<Interaction::tColor>(color));
}

bool ObjTestTav::RunTree(short treeId, short* args)
{
    // Saved only before the first tree. Saving again on a later run would capture values an
    // earlier tree had changed, and the destructor would restore those.
    if (!mpTempsOwner)
    {
        for (int i = 0; i < cXObject::kTempCount; ++i)
            mSavedTemps[i] = mpPerson->GetTemp(i);
        mpTempsOwner = mpPerson;
    }
    cXObject* object = mpStackObject;
    return mpPerson->RunCheckTree(object ? object->GetBehavior() : nullptr, object ? object->GetID() : 0, treeId, args);
}

// Which entries a person of each life stage may use.
static bool OpenToType(const ITreeTableEntry& entry, int type)
{
    switch (type)
    {
    case Neighbor::kBaby:
        return entry.GetAvailableToBabies();
    case Neighbor::kChild:
        return entry.GetAvailableToChildren();
    case Neighbor::kTeen:
        return entry.GetAvailableToTeens();
    case Neighbor::kYoungAdult:
        // Young adults get an entry marked for either them or adults; the other stages look at
        // their own flag alone.
        return entry.GetAvailableToYoungAdults() || entry.GetAvailableToAdults();
    case Neighbor::kAdult:
        return entry.GetAvailableToAdults();
    case Neighbor::kElder:
        return entry.GetAvailableToElders();
    default:
        return false;
    }
}

void ObjTestTav::TestInteraction(Interaction* interaction, bool autonomous, bool runPrefixTree, bool runCheckTree,
                                 TTabScratchEntry**)
{
    if (!interaction || !mpPerson)
        return;
    interaction->SetAvailable(false);
    interaction->SetChecked(true);
    cXObject* object = interaction->GetObject();
    const ITreeTableEntry* entry = interaction->GetEntry();
    if (!entry)
        return;
    const ITreeTable* table = object ? object->GetTreeTab() : nullptr;
    const bool prefix = runPrefixTree && !entry->GetIgnorePrefixTree();
    short args[4] = {static_cast<short>(autonomous ? 1 : 0), static_cast<short>(interaction->IsJoin() ? 1 : 0), 0, 0};
    // Cleared before the trees run, so that a code read further down cannot be left over from an
    // earlier test.
    mpPerson->SetData(kResultField, 0);

    AutonomyServices& services = GetAutonomyServices();
    cXObject* selected = services.GetSelectedPerson();
    const cXObject* container = object ? object->GetContainer() : nullptr;
    // A null object makes this false, and each later step that dereferences the object first
    // checks available.
    bool available = object && object->IsInitDone() && mpPerson->IsInitDone();
    if (available && services.HaveInteractionWithBabyInArms(mpPerson, object))
        available = services.IsInteractionValidWithBabyInArms(mpPerson, object);
    if (available)
        available = object->IsPersonObject() || !object->IsBurning();
    if (available)
        available = !container || !container->IsBurning();
    if (available)
    {
        // A burning person is limited to entries carrying the burning ad, on objects that aren't
        // babies; the countdown is not consulted in that case.
        if (mpPerson->IsBurning())
            available = !object->IsBaby() && entry->ContainsAd(static_cast<int>(kBurningAd));
        else if (autonomous)
            available = object->GetData(kFieldCountdown) <= 0;
    }
    if (available)
    {
        const Neighbor* record = mpPerson->GetNeighbor();
        // A person without a neighbor record counts as an adult.
        available = OpenToType(*entry, record ? record->GetTavType() : Neighbor::kAdult);
    }
    if (available && entry->GetManualOnly())
        available = selected == mpPerson;

    if (available)
    {
        short checkTree = 0;
        if (runCheckTree)
        {
            checkTree = static_cast<short>(entry->GetCheckTreeID());
            // Turns false when the entry has no check tree, which also skips the coloring at the
            // end and leaves the hidden flag and text color as they were.
            runCheckTree = checkTree != 0;
        }
        const short prefixTree = prefix && table ? table->GetPrefixCheckTreeID() : 0;
        if (checkTree != 0 || prefixTree != 0)
        {
            bool passed = true;
            // The prefix tree goes first, and if it fails the check tree is not run.
            if (prefixTree != 0)
                passed = RunTree(prefixTree, args);
            if (passed && checkTree != 0)
                passed = RunTree(checkTree, args);
            available = passed;
        }
        // Overrides only the outcome of the trees. An entry refused earlier, for life stage or
        // fire for example, doesn't reach this point.
        if (interaction->GetDebugOverride())
        {
            available = true;
            mpPerson->SetData(kResultField, 0);
        }
    }
    if (mpPerson == selected && mpPerson->GetData(kResultField) == kCodeDisabled)
        interaction->SetDisabled(true);
    interaction->SetAvailable(available);
    if (runCheckTree)
        SetupInteractionColors(interaction, mpPerson->GetData(kResultField));
}

// Returns how many items the list gained. If the check tree added its own, the plain interaction
// is left out; otherwise it goes in when available and not hidden, or when disabled, so it can
// show as unusable. The prefix tree is skipped here because AppendInteractionsForMenu has already
// run it.
int ObjTestTav::RunMenuCheckTree(InteractionList& list, Interaction& interaction)
{
    sInteraction = &interaction;
    const int before = list.size();
    TestInteraction(&interaction, false, false, true, nullptr);
    if (list.size() == before &&
        ((!interaction.GetHidden() && interaction.GetAvailable()) || interaction.GetDisabled()))
        list.push_back(interaction);
    return list.size() - before;
}

// The limit counts items rather than entries and is checked only between entries, so it can be
// overshot: with 2 left, an entry whose tree adds 3 items brings it to -1 and ends the loop.
void ObjTestTav::AppendInteractionsForMenu(InteractionList& list, int limit, bool useActivationArea)
{
    cXObject* object = mpStackObject;
    if (!object || !object->IsInteractionLeader())
        return;
    const ITreeTable* table = object->GetTreeTab();
    if (!table)
        return;
    bool prefixFailed = false;
    // A failed prefix doesn't empty the menu: entries that ignore the prefix tree are still
    // offered.
    if (table->GetPrefixCheckTreeID() != 0 && mpPerson)
        prefixFailed = !RunTree(table->GetPrefixCheckTreeID(), nullptr);
    sMenuBuilder = this;
    sMenu = &list;

    AutonomyServices& services = GetAutonomyServices();
    const Interaction* current = mpPerson ? mpPerson->GetCurrentAction() : nullptr;
    const ITreeTableEntry* currentEntry = current ? current->GetEntry() : nullptr;
    // Joining is offered only on another person, and only while this person's current action
    // allows it.
    if (currentEntry && currentEntry->GetCanJoin() && object->IsPersonObject() && object != mpPerson)
    {
        Interaction join(mpPerson, object);
        limit -= RunMenuCheckTree(list, join);
    }
    const bool area = useActivationArea && mpPerson && services.GetSelectedPerson() == mpPerson &&
                      InteractorModule::PersonInteractors::GetSingleton().GetPlayerInteractor(
                          0, InteractorModule::kDirectControl) != nullptr;
    for (int n = 0; n < table->CountEntries() && limit > 0; ++n)
    {
        const ITreeTableEntry* entry = table->GetNthOrderedEntry(n);
        if (!entry || (prefixFailed && !entry->GetIgnorePrefixTree()) || entry->GetDebugOnly())
            continue;
        FTileRect rect;
        // An entry is dropped only if an activation area is found for it and the person stands
        // outside.
        if (area && services.GetActivationArea(object, entry->GetIndex(), rect) &&
            !rect.ContainsPt(mpPerson->GetLocation()))
            continue;
        Interaction item(mpPerson, object, entry->GetIndex(), 50);
        item.SetDebugOverride(false);
        limit -= RunMenuCheckTree(list, item);
    }
    sMenuBuilder = nullptr;
}

void ObjTestTav::MakeNewMenuItem(const unsigned short* name, const short* stackArgs, StackElem* frame, short code,
                                 unsigned int shaderIcon, bool iconHidden)
{
    if (!IsMenuInProgress())
        return;
    // Works on a copy, so one check tree can add several items from the interaction under test,
    // each with its own name and arguments.
    auto* item = new Interaction(*sInteraction);
    SetupInteractionColors(item, code);
    item->SetName(BString2(name));
    if (stackArgs)
        item->SetStackVars(stackArgs);
    item->SetChecked(true);
    item->SetShaderIcon(shaderIcon);
    item->SetIconHidden(iconHidden);
    const cXObject* person = item->GetPerson();
    if (person && person == GetAutonomyServices().GetSelectedPerson() && code == kCodeDisabled)
        item->SetDisabled(true);
    if (frame && frame->GetNbLocals() > 0 && frame->locals)
        item->SetLocalVars(frame->locals, frame->GetNbLocals());
    // Passes the pointer itself, so the list takes over this item without copying it again.
    sMenu->push_back(item);
}
