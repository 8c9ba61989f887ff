/*
 * Builds the in-game pie menu for picked objects and carries out the choice made from it. The two
 * list functions pass objects to AddObjectInteractionsToMenu, which collects an object's
 * interactions; CreateInteractionMenu then sorts them into menus by the parts of their
 * slash-separated names, emptying the list as it goes. ChooseAction hands the chosen interaction
 * to the player's interactor. The view is a registered pointer that may be null, and some game
 * queries go through a replaceable Services object. The free functions at the end supply names and
 * icons, also for the action queue.
 */
#include "ui/core/menus/FlashPiMenu.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PersonSelection.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/person/PersonScreens.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/UI2D.h"

#include <string>

namespace UI
{

PieMenuView::~PieMenuView() = default;

namespace
{
// Not owned here. The code below tests it only against null, so a view has to be unregistered
// before it is destroyed.
PieMenuView* s_pieMenu = nullptr;
}

PieMenuView* GetInGamePieMenu()
{
    return s_pieMenu;
}

void SetInGamePieMenu(PieMenuView* menu)
{
    s_pieMenu = menu;
}

} // namespace UI

namespace
{

constexpr unsigned short kSeparator = '/';

FlashPiMenu::Services s_gameServices;
// Points at the game's own services unless SetServices gives others. Those are not owned either
// and must outlive their use.
FlashPiMenu::Services* s_services = &s_gameServices;

// Where a name's category ends: the first "/" after the first character.
std::uint32_t FirstSeparator(const BString2& name)
{
    // Starting at 1 keeps a leading slash as part of the name: "/Sit" has no category, while
    // "Cook/Soup" splits at 4.
    return name.length() > 1 ? name.find(kSeparator, 1) : BString2::npos;
}

// A name split at its separators: category, sub-category and label, as many
// as it has.
struct SplitName
{
    // "Cook/Meal/Soup" gives first 4 and second 9: category "Cook", sub-category "Meal", and
    // "Soup" after the second slash. Further slashes stay in the label.
    explicit SplitName(const BString2& whole) : name(whole)
    {
        first = FirstSeparator(name);
        if (first != BString2::npos)
            second = name.find(kSeparator, first + 1);
    }
    bool HasCategory() const { return first != BString2::npos; }
    bool HasSubCategory() const { return second != BString2::npos; }
    BString2 Category() const { return HasCategory() ? name.substr(0, first) : name; }
    // Meant for names where HasSubCategory is true, as it works from second without testing it.
    // The same goes for AfterSecond.
    BString2 SubCategory() const { return name.substr(first + 1, second - first - 1); }
    BString2 AfterFirst() const { return name.substr(first + 1); }
    BString2 AfterSecond() const { return name.substr(second + 1); }

    BString2 name;
    std::uint32_t first = BString2::npos;
    std::uint32_t second = BString2::npos;
};

// A copy: the list destroys its entries as the menu takes them.
SplitName NameOf(Interaction& interaction)
{
    return SplitName(interaction.GetName(false));
}

} // namespace

FlashPiMenu::Services::~Services() = default;

bool FlashPiMenu::Services::HasSelectedPerson()
{
    return _globals.GetSelectedPerson() != nullptr;
}

void FlashPiMenu::Services::CollectInteractions(cXObject* object, InteractionList& list, int max)
{
    CollectInteractionsForObject(object, list, max);
}

unsigned int FlashPiMenu::Services::GetCatalogIconId(cXObject* object)
{
    ObjSelector* kind = object ? object->GetSelector() : nullptr;
    CatalogResource* entry = kind ? kind->GetSelectorCatalogResource() : nullptr;
    // The shader id counts only when the catalog entry has a name; otherwise the answer is 0,
    // which GetShaderForObject takes as no icon.
    return entry && entry->GetName(false) ? kind->GetShaderId() : 0u;
}

void FlashPiMenu::Services::PlaySound(const char* name)
{
    UIAUDIO::Instance()->PlaySound(EResourceManager::CalcId(name, true));
}

FlashPiMenu& FlashPiMenu::Instance()
{
    static FlashPiMenu builder;
    return builder;
}

void FlashPiMenu::SetServices(Services* services)
{
    s_services = services ? services : &s_gameServices;
}

FlashPiMenu::Services& FlashPiMenu::GetServices()
{
    return *s_services;
}

int FlashPiMenu::CreateObjectMenuFromObjList(TNodeList<cXObject*>& objects)
{
    UI::PieMenuView* menu = UI::GetInGamePieMenu();
    if (!menu || !s_services->HasSelectedPerson())
        return 0;
    // Taken from the list as given, before the loop skips objects. A list of two with one skipped
    // still gives the remaining object a menu of its own.
    const bool single = objects.GetSize() == 1;
    for (ENodeListNode* it = objects.Head(); it; it = ENodeList::Next(it))
    {
        cXObject* object = TNodeList<cXObject*>::GetData(it);
        // Objects without a selector and those already in the menu are passed over, so calling
        // this again does not add an object twice.
        if (!object || !object->GetSelector() || menu->IsObjectInMenu(object))
            continue;
        // The follower parts of a multi-tile group offer their leader's menu.
        if (!object->IsInteractionLeader() && !object->IsPersonObject())
            continue;
        AddObjectInteractionsToMenu(object, single, false);
    }
    return menu->ShowMenu(false);
}

int FlashPiMenu::DirectControlCreateObjectMenuFromObjList(TNodeList<cXObject*>& objects, bool expanded, bool forced,
                                                          bool show)
{
    UI::PieMenuView* menu = UI::GetInGamePieMenu();
    if (!menu || !s_services->HasSelectedPerson() || objects.IsEmpty())
        return 0;
    // Set before the interactions are added, because AddObjectInteractionsToMenu then puts them at
    // the top level and not in a menu per object.
    mDirect.active = true;
    const bool single = objects.GetSize() == 1;
    // Only the head of the list is used. A plain build sets reuse, so a later call with several
    // objects just shows what is there; an expanded or forced build leaves it off and the next
    // call builds again.
    if (single || !mDirect.object || !mDirect.reuse)
    {
        cXObject* object = TNodeList<cXObject*>::GetData(objects.Head());
        mDirect.reuse = !expanded && !forced;
        mDirect.object = object;
        // Must come before the call below, which turns the flag off again when the object has too
        // few entries.
        mDirect.expanded = expanded;
        AddObjectInteractionsToMenu(object, single, expanded);
    }
    return menu->ShowMenu(show);
}

void FlashPiMenu::AddObjectInteractionsToMenu(cXObject* object, bool single, bool expanded)
{
    UI::PieMenuView* menu = UI::GetInGamePieMenu();
    if (!menu)
        return;
    InteractionList list;
    s_services->CollectInteractions(object, list, MAX_INTERACTIONS);

    // Top-level entries, counted up to three: a plain interaction is one,
    // a category one when first met.
    int entries = 0;
    // Two interactions or fewer cannot make three entries, so the count is skipped and stays 0.
    if (list.size() > 2)
    {
        // Two places are enough: a third new category brings the count to three, which ends the
        // loop. "Cook/Soup", "Cook/Stew" and "Sit" count as two entries.
        BString2 seen[2];
        int remembered = 0;
        for (auto it = list.begin(); it != list.end() && entries < 3; ++it)
        {
            const SplitName name = NameOf(*it);
            if (!name.HasCategory())
            {
                ++entries;
                continue;
            }
            const BString2 category = name.Category();
            bool known = false;
            for (int i = 0; i < remembered; ++i)
                known = known || seen[i] == category;
            if (known)
                continue;
            ++entries;
            if (remembered < 2)
                seen[remembered++] = category;
        }
    }
    if (expanded && entries > 2)
    {
        // The full list is dropped and collected again with a limit of 1, and the view's two-line
        // "more" state is switched on. With one or two entries the list stays whole even if
        // expanded was asked for.
        list.clear();
        s_services->CollectInteractions(object, list, 1);
        menu->Set2LineMoreEnable(true);
    }
    else
    {
        menu->Set2LineMoreEnable(false);
        mDirect.expanded = false;
    }
    // Tested after the view's "more" state is set, so an object without interactions does not
    // leave the state of the previous one behind.
    if (list.size() == 0)
        return;

    ERShader* shader = nullptr;
    const unsigned int icon = GetShaderForObject(object, &shader);
    const bool ownMenu = !single && !mDirect.active;
    if (ownMenu)
        menu->AddMenu(object, GetObjectMenuName(object), icon, shader, false);
    // GetShaderForObject hands over a reference with the picture. It is dropped here whether or
    // not the object got its own menu.
    if (shader)
        shader->DelRef();
    CreateInteractionMenu(object, list);
    if (ownMenu)
        menu->CompleteMenu();
}

void FlashPiMenu::CreateInteractionMenu(cXObject* object, InteractionList& list)
{
    UI::PieMenuView* menu = UI::GetInGamePieMenu();
    if (!menu)
    {
        // The list comes back empty on this path too, just as it does after a full build.
        list.clear();
        return;
    }
    auto iconOf = [](const Interaction& interaction, ERShader** shader) {
        return GetShaderForAction(&interaction, shader);
    };
    // Each pass takes the group of the first entry left and removes that entry at least, so the
    // loop ends. With "Cook/Meal/Soup", "Sit", "Cook/Meal/Stew" and "Cook/Snack", the first pass
    // builds Cook with a Meal menu and a Snack item, and the second adds Sit.
    while (list.size() > 0)
    {
        Interaction& first = *list.begin();
        // The group's name must be a copy, because the first entry is destroyed during the pass
        // while the name is still being compared.
        const SplitName group = NameOf(first);
        const BString2 category = group.Category();
        if (group.HasCategory())
        {
            ERShader* shader = nullptr;
            const unsigned int icon = iconOf(first, &shader);
            menu->AddMenu(object, category, icon, shader, false);
        }
        auto it = list.begin();
        while (it != list.end())
        {
            Interaction& entry = *it;
            const SplitName name = NameOf(entry);
            // A sub-category is built whole as soon as its first entry is met, nested between the
            // category's AddMenu and CompleteMenu.
            if (group.HasCategory() && name.HasSubCategory() && name.Category() == category)
            {
                const BString2 sub = name.SubCategory();
                ERShader* shader = nullptr;
                const unsigned int icon = iconOf(entry, &shader);
                menu->AddMenu(entry.GetObject(), sub, icon, shader, false);
                for (auto at = list.begin(); at != list.end();)
                {
                    // The next position is taken before the removal, since removing an entry
                    // destroys it.
                    auto next = at;
                    ++next;
                    const SplitName member = NameOf(*at);
                    if (member.HasSubCategory() && member.Category() == category && member.SubCategory() == sub)
                    {
                        ERShader* itemShader = nullptr;
                        const unsigned int itemIcon = iconOf(*at, &itemShader);
                        menu->AddMenuItem(object, *at, member.AfterSecond(), itemIcon, itemShader, at->GetDisabled(),
                                          false);
                        list.remove(at);
                    }
                    at = next;
                }
                menu->CompleteMenu();
                // The inner loop removed the entry that it pointed to, so the scan starts over
                // from the head. Entries already handled are gone and cannot be added twice.
                it = list.begin();
                continue;
            }
            auto next = it;
            ++next;
            // Entries without a category form one group: they are added in a single pass, with no
            // menu opened around them.
            const bool sameGroup =
                group.HasCategory() ? name.first == group.first && name.Category() == category : !name.HasCategory();
            if (sameGroup)
            {
                const BString2 label = group.HasCategory() ? name.AfterFirst() : name.name;
                // A name such as "Cook/" leaves an empty label and gets no item, but the entry is
                // still removed, or the outer loop would not end.
                if (label.length() > 0)
                {
                    ERShader* shader = nullptr;
                    const unsigned int icon = iconOf(entry, &shader);
                    menu->AddMenuItem(object, entry, label, icon, shader, entry.GetDisabled(), false);
                }
                list.remove(it);
            }
            it = next;
        }
        if (group.HasCategory())
            menu->CompleteMenu();
    }
}

int FlashPiMenu::ChooseAction(cXObject* object, Interaction* interaction, bool close)
{
    if (!UI::GetInGamePieMenu())
        return 0;
    mDirect.Init();
    // No object means the menu is closed without a choice, which counts as success.
    if (!object)
    {
        mClosing = true;
        Die();
        return 1;
    }
    // A disabled choice returns 0 without a sound and leaves the menu open.
    if (!interaction || interaction->GetDisabled())
        return 0;
    SimObjectModule* registry = GetObjectModule();
    if (!registry)
        return 0;
    // The menu stayed open while the simulation ran: either object may have
    // been deleted since.
    const SimObject* actor = interaction->GetPerson();
    const SimObject* target = interaction->GetObject();
    bool actorSeen = false;
    bool targetSeen = false;
    // Walks the live objects and compares addresses only, so a deleted actor or target is not
    // touched through its old pointer. The walk stops once both are found; they may be the same
    // object.
    for (SimObject* at = registry->GetFirstObject(); at && !(actorSeen && targetSeen); at = at->GetNext())
    {
        actorSeen = actorSeen || at == actor;
        targetSeen = targetSeen || at == target;
    }
    int result = 0;
    if (actorSeen && targetSeen)
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        InteractorModule::Interactor* interactor =
            manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
        // The result stays 0 when either object is gone, no interactor is there or it refuses. The
        // sound below tells the player which it was, success or failure, and close shuts the menu
        // in both cases.
        result = interactor && interactor->ChooseAction(interaction) ? 1 : 0;
    }
    s_services->PlaySound(result != 0 ? "UI_SELECT" : "UI_OUT_OF_BOUNDS");
    if (close)
    {
        mClosing = true;
        Die();
    }
    return result;
}

void FlashPiMenu::SwitchToExpandedMenu()
{
    if (!UI::GetInGamePieMenu())
        return;
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    // Needs the object that DirectControlCreateObjectMenuFromObjList remembered; without one there
    // is nothing to expand.
    if (!manager || !manager->IsInitialized() || !mDirect.object)
        return;
    if (InteractorModule::Interactor* direct = manager->GetSlot(0, InteractorModule::kDirectControl))
        direct->ExecuteObjectActionMenu(mDirect.object, true);
}

BString2 GetObjectMenuName(cXObject* object)
{
    if (!object)
        return BString2();
    if (object->IsPersonObject())
    {
        const ObjSelector* selector = object->GetSelector();
        if (!selector)
            return BString2();
        const std::u16string& name = selector->GetUserName();
        // The cast relies on both character types being 16 bits wide. The length is passed along,
        // so it is not worked out from a terminator.
        return BString2(reinterpret_cast<const unsigned short*>(name.c_str()), static_cast<std::uint32_t>(name.size()));
    }
    return object->GetObjectCatalogShortName(false);
}

unsigned int GetShaderForObject(cXObject* object, ERShader** shader)
{
    // Cleared first, so the caller can test it after each return. It is filled only for a person's
    // thumbnail; the other cases answer with an id alone.
    if (shader)
        *shader = nullptr;
    const unsigned int undefined = EResourceManager::CalcId("UNDEFINED", true);
    if (!object)
        return undefined;
    if (object->GetGUID() == FlashPiMenu::kGoHereGuid)
        return EResourceManager::CalcId("GO_HERE", true);
    FlashPiMenu::Services& services = FlashPiMenu::GetServices();
    if (object->IsPersonObject())
    {
        ObjSelector* selector = object->GetSelector();
        // Without a place to return the picture none is made, and a person then gets the
        // "UNDEFINED" id.
        const SelectorThumbnail* thumbnail = shader && selector ? selector->GetBigThumbnail() : nullptr;
        UI2D* pictures = thumbnail ? UI2D::Instance() : nullptr;
        ERShader* picture = pictures ? pictures->MakeThumbnailPicture(*thumbnail) : nullptr;
        if (!picture)
            return undefined;
        *shader = picture;
        return picture->GetResId();
    }
    if (object->IsMultiTile())
    {
        if (auto* parts = dynamic_cast<cXMTObject*>(object))
        {
            // The parts are tried in order and the first with a catalog icon speaks for the whole
            // object.
            for (cXMTObject* part = parts->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            {
                if (const unsigned int icon = services.GetCatalogIconId(part))
                    return icon;
            }
            return undefined;
        }
    }
    const unsigned int icon = services.GetCatalogIconId(object);
    return icon != 0 ? icon : undefined;
}

unsigned int GetShaderForAction(const Interaction* interaction, ERShader** shader)
{
    if (shader)
        *shader = nullptr;
    // Here 0 means no icon, unlike GetShaderForObject, which falls back to "UNDEFINED".
    return interaction && interaction->IsCustomIconShown() ? interaction->GetShaderIcon() : 0;
}

unsigned int GetShaderForActionQueue(const Interaction* interaction, ERShader** shader)
{
    if (shader)
        *shader = nullptr;
    if (!interaction)
        return 0;
    // A custom queue icon wins over the target's own icon. In the other case a picture may come
    // back through shader, with a reference for the caller to drop.
    if (interaction->ShouldUseCustomQueueIcon())
        return interaction->GetCustomQueueIcon();
    return GetShaderForObject(interaction->GetObject(), shader);
}

void InstallActionQueueIcons()
{
    SetQueueIconSource(&GetShaderForActionQueue);
}
