/*
 * Answers the screens' questions about catalogue kinds, the selected tav, jobs and moods, and
 * passes their requests on to the household funds, the interactors, the audio and the movie. The
 * only state is two static pointers that the class doesn't own, the mood source and the
 * held-object tool, and both may be null. Lookups that start from a selector or the selected tav
 * give a neutral answer, such as null, 0 or false, where a link of the chain is missing. The job
 * texts are appended to the caller's string, while the career name replaces it.
 */
#include "ui/screens/system/support/UISimulatorSupport.h"

#include "foundation/text/ELocString.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/tools/FenceCatalog.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/common/BString.h"
#include "simulation/life/careers/CareerData.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <algorithm>

using Simulation::Mood::MoodManager;

SuperMoodSource* UISimulatorSupport::s_superMood = nullptr;
ObjectInHand* UISimulatorSupport::s_hand = nullptr;

namespace
{

// The selected tav's person data that adds to a job's pay: a part-time and
// a full-time bonus, and one for either.
constexpr int kPartTimePayData = 85;
constexpr int kFullTimePayData = 50;
constexpr int kPayData = 70;
constexpr int kMoneyUnits = 256;

// Null text still overwrites the target, so a string used for one kind after another can't keep
// the last kind's text.
void CopyInto(BString2* out, const unsigned short* text)
{
    if (text)
        *out = text;
    else
        *out = BString2();
}

void AppendLoc(BString2& out, const ELocString& text)
{
    if (const unsigned short* units = text.c_str())
        out += units;
}

void AppendAscii(BString2& out, const char* text)
{
    BString2 wide;
    wide.assignDebug(text);
    out += wide;
}

cXPerson* SelectedTav()
{
    return _globals.GetSelectedPerson();
}

} // namespace

void UISimulatorSupport::get_name(ObjSelector* selector, BString2* out)
{
    if (!out || !selector)
        return;
    // The text is read through the master selector, so one part of a multi-tile kind answers with
    // the name of the whole kind.
    CopyInto(out, selector->GetMasterSelector()->GetSelectorCatalogName(false));
}

void UISimulatorSupport::get_desc(ObjSelector* selector, BString2* out)
{
    if (!out || !selector)
        return;
    CopyInto(out, selector->GetMasterSelector()->GetSelectorCatalogDescription(false));
}

const ObjDefinition* UISimulatorSupport::get_definition(ObjSelector* selector)
{
    return selector ? &selector->GetDefinition() : nullptr;
}

int UISimulatorSupport::get_price(ObjSelector* selector)
{
    if (!selector)
        return 0;
    const ObjDefinition& definition = selector->GetMasterSelector()->GetDefinition();
    // A definition that tests false has no price field to read, and the kind then costs 0.
    return definition ? definition.Field(ObjDefinition::kPriceOffset) : 0;
}

bool UISimulatorSupport::IsPlazaShopCategory(unsigned short category)
{
    // One set bit among the low six is enough: 0x40 gives false, 0x41 gives true.
    return (category & 0x3F) != 0;
}

bool UISimulatorSupport::IsPlazaShopObject(int type, unsigned short category)
{
    return type == kShopObjectType && IsPlazaShopCategory(category);
}

int UISimulatorSupport::GetObjectValue(cXObject* object)
{
    if (!object)
        return 0;
    const int value = object->GetCurrentValue();
    // The objects database keeps no shop categories, so no object of ours
    // sells back at the shop's rate yet; the rate is there for the day it
    // does.
    constexpr unsigned short kNoCategory = 0;
    ObjSelector* selector = object->GetSelector();
    if (selector)
    {
        const ObjDefinition& master = selector->GetMasterSelector()->GetDefinition();
        if (master && IsPlazaShopObject(master.GetType(), kNoCategory))
            return static_cast<int>(static_cast<float>(value) * GetPlazaSellBackRate());
    }
    return value;
}

bool UISimulatorSupport::SellObjectInHand()
{
    ObjectInHand* hand = s_hand;
    cXObject* object = hand ? hand->GetPlacementObject() : nullptr;
    if (!object)
        return false;
    // With free items on, or when no household is found, nothing is paid but the object still
    // leaves the hand. The payment has to come before the destruction below, because
    // GetObjectValue reads the live object.
    if (!IsDebugOptionOn("enable_free_items"))
    {
        cXPerson* tav = SelectedTav();
        Neighbor* neighbour = tav ? tav->GetNeighbor() : nullptr;
        if (Family* family = neighbour ? neighbour->GetFamily() : nullptr)
            family->SetFunds(family->GetFunds() + GetObjectValue(object), nullptr);
    }
    hand->DestroyObjectInHand(kSellContext);
    // The result tells whether the cursor went back, so false here can follow a completed sale;
    // the false above means that nothing was held.
    return hand->SelectCursorState(false);
}

InventoryItems* UISimulatorSupport::GetInventoryFromCurrentFamily()
{
    cXPerson* tav = SelectedTav();
    Neighbor* neighbour = tav ? tav->GetNeighbor() : nullptr;
    Family* family = neighbour ? neighbour->GetFamily() : nullptr;
    return family ? family->GetFamilyInventory() : nullptr;
}

void UISimulatorSupport::NotifyInventoryOfObjectDeletion(cXObject* object)
{
    // The household's inventory keeps no live objects, so an object that
    // goes leaves nothing in it to change.
    (void)object;
    (void)GetInventoryFromCurrentFamily();
}

ObjSelector* UISimulatorSupport::FindSelectorContainingResData(ObjSelector* selector)
{
    if (!selector)
        return nullptr;
    // Going to the master first lets a caller pass the selector of a part and still have the whole
    // kind searched.
    ObjSelector* master = selector->GetMasterSelector();
    if (master->GetDefinition() && master->GetDefinition().GetExtension().IsValid())
        return master;
    const ObjectFolder* folder = GetObjectFolder();
    if (!folder)
        return nullptr;
    // The parts are numbered from 0 and the first null ends the search; a part without a display
    // record is merely passed over.
    for (int n = 0; ObjSelector* part = folder->GetNthSubSelector(master, n); ++n)
    {
        if (part->GetDefinition().GetExtension().IsValid())
            return part;
    }
    return nullptr;
}

ObjDefinitionExtension UISimulatorSupport::GetResDataFromSelector(ObjSelector* selector)
{
    ObjSelector* holder = FindSelectorContainingResData(selector);
    // Callers have to test IsValid before they read a field, as GetObjectIconFromSelector does,
    // since a kind without a record still yields an extension object.
    return holder ? holder->GetDefinition().GetExtension() : ObjDefinitionExtension();
}

unsigned int UISimulatorSupport::GetObjectIconFromSelector(ObjSelector* selector)
{
    const ObjDefinitionExtension record = GetResDataFromSelector(selector);
    return record.IsValid() ? record.GetShaderID() : 0u;
}

unsigned int UISimulatorSupport::GetObjectIconFromGUID(int guid)
{
    // GUID 0 is answered without a lookup. A null selector from the folder is carried on to an
    // invalid record and so ends as picture 0.
    ObjectFolder* folder = guid != 0 ? GetObjectFolder() : nullptr;
    return folder ? GetObjectIconFromSelector(folder->GetSelectorByGUID(guid)) : 0u;
}

bool UISimulatorSupport::ClearActionMenu()
{
    InGameTarget* inGame = _gd.GetInGameTarget();
    if (!_gd.GetH2DTarget() || !inGame)
        return false;
    // Holding a shared pointer keeps the menu alive until CloseMenu returns, even if closing it
    // makes the arbiter drop its own reference.
    const std::shared_ptr<UI::PieMenuView> menu = inGame->GetPieMenu();
    if (!menu)
        return false;
    menu->CloseMenu(false, false, true);
    return true;
}

void UISimulatorSupport::set_interactor_to_null()
{
    // The build tools keep no blueprint mode or camera of their own yet:
    // leaving the tool is all there is to do.
    if (InteractorModule::InteractorManager* interactors = InteractorModule::InteractorManager::Instance();
        interactors && interactors->IsInitialized())
        interactors->ChangeActiveInteractorToNull(0);
}

int CUCS2ToUTF8(const unsigned short* text, int length, char* out, int capacity)
{
    return UCS2ToUTF8(text, length, out, capacity);
}

void UISimulatorSupport::play_sound(unsigned int id)
{
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(id);
}

void UISimulatorSupport::show_loading_clock(bool show)
{
    if (UIMovieHost* host = GetUIMovieHost())
        host->NewCallFunction2(show ? "showAnimatedLoadingClock" : "hideAnimatedLoadingClock", nullptr, nullptr, 0,
                               nullptr);
}

void UISimulatorSupport::MakeCareerNameString(const Simulation::Careers::Career& career, BString2& out)
{
    out = BString2();
    AppendLoc(out, _globals.GetNewUIString(static_cast<int>(career.GetTrackName())));
}

void UISimulatorSupport::MakeJobNameString(const Simulation::Careers::Job& job, bool partTime, BString2& out)
{
    cXPerson* tav = SelectedTav();
    // The male title also serves when no tav is selected.
    const unsigned int title = tav && tav->IsFemale() ? job.GetFemaleTitle() : job.GetMaleTitle();
    AppendLoc(out, _globals.GetNewUIString(static_cast<int>(title)));
    // The title's part-time mark is a value the movie puts in place.
    if (partTime)
    {
        ELocString mark = _globals.GetNewUIString("PartTimeJobNameSubstitution");
        UIDB::UIDBSetString("PartTime", mark.c_str());
    }
    else
    {
        // The value is written for a full-time job too, because the "PartTime" entry is shared
        // between calls and would otherwise still hold the mark of the last part-time job.
        const unsigned short space[] = {' ', 0};
        UIDB::UIDBSetString("PartTime", space);
    }
}

void UISimulatorSupport::MakeJobWorkingHoursString(const Simulation::Careers::Job& job, bool partTime, BString2& out)
{
    const int start = job.GetStartHour(partTime);
    const int length = job.GetShiftHours(partTime);
    BString2 time;
    GetTimeString(start, 0, nullptr, time);
    out += time;
    AppendAscii(out, " - ");
    BString2 end;
    // The end hour is not wrapped at 24 here: a shift of 8 hours from 22 passes 30.
    GetTimeString(start + length, 0, nullptr, end);
    out += end;
}

void UISimulatorSupport::MakeJobSalaryString(const Simulation::Careers::Job& job, bool partTime, BString2& out)
{
    int amount = job.GetHourlyWage();
    // Two person values are added to the wage, one chosen by the kind of shift and one that counts
    // for both; without a selected tav the text shows the bare wage.
    if (cXPerson* tav = SelectedTav())
        amount += tav->GetPersonData(partTime ? kPartTimePayData : kFullTimePayData) + tav->GetPersonData(kPayData);
    unsigned short money[kMoneyUnits] = {};
    UIObjectBase::makeMoneyString(static_cast<short>(amount), money, kMoneyUnits, true);
    out += money;
    AppendAscii(out, "/");
    AppendLoc(out, _globals.GetNewUIString("DEF_hour"));
}

void UISimulatorSupport::MakeJobWorkingDaysString(const VECTOR<unsigned char>& days, const char* offTag, BString2* out)
{
    if (!out)
        return;
    const unsigned int count = days.size();
    unsigned char flags[64] = {};
    // The flags are copied into a plain array for the other overload. At most 64 are kept, so a
    // longer vector is cut instead of running past the array, and an empty one appends nothing.
    const unsigned int kept = std::min(count, static_cast<unsigned int>(sizeof(flags)));
    for (unsigned int i = 0; i < kept; ++i)
        flags[i] = days[i];
    MakeJobWorkingDaysString(flags, static_cast<int>(kept), offTag, out);
}

void UISimulatorSupport::MakeJobWorkingDaysString(const unsigned char* days, int count, const char* offTag,
                                                  BString2* out)
{
    if (!out || !days)
        return;
    const char* tag = offTag ? offTag : kDefaultOffDayTag;
    // The day names' keys count from 1.
    UIStringGenerator keys("day_%s", 8, 1);
    // Each day appends an optional tag, one letter and a space. Flags 0 and 1 give the tag, the
    // first letter of day_1's text, a space, the first letter of day_2's text and a space.
    for (int i = 0; i < count; ++i)
    {
        if (days[i] == 0)
            AppendAscii(*out, tag);
        // A week has seven names: an eighth flag gets its tag and space only.
        if (const char* key = keys[i + 1])
        {
            ELocString name = _globals.GetNewUIString(key);
            // Only the first 16-bit unit of the name is used, and an empty name adds no letter but
            // keeps its space.
            if (const unsigned short* text = name.c_str(); text && text[0])
                out->append(text[0], 1);
        }
        AppendAscii(*out, " ");
    }
}

float UISimulatorSupport::GetSuperMoodStart()
{
    return s_superMood ? s_superMood->GetSuperMoodStartValue() : kDefaultSuperMoodStart;
}

float UISimulatorSupport::GetMoodFlashValue(const Neighbor* neighbour)
{
    const MoodManager* mood = neighbour ? Simulation::Mood::GetMoodManager(neighbour) : nullptr;
    // No neighbour and no mood manager both read as an empty bar.
    if (!mood)
        return 0.0f;
    return GetMoodFlashValue(mood->GetMoodValue(), GetSuperMoodStart());
}

float UISimulatorSupport::GetMoodFlashValue(int mood, float superStart)
{
    constexpr float kMin = static_cast<float>(MoodManager::kMoodMinValue);
    constexpr float kSuperStart = static_cast<float>(MoodManager::kMoodSuperBarStart);
    constexpr float kSuperEnd = static_cast<float>(MoodManager::kMoodSuperBarEnd);
    const auto value = static_cast<float>(mood);
    float bar = 0.0f;
    if (value <= kSuperStart)
    {
        const float range = kSuperStart - kMin;
        // Adding half the range shifts a scale centred on zero so that it begins at 0. Mood 0
        // lands in the middle of this part: half of superStart, or 0.4 with the default of 0.8.
        bar = (value + range / 2.0f) / range * superStart;
    }
    else
        bar = (value - kSuperStart) / (kSuperEnd - kSuperStart) * (1.0f - superStart) + superStart;
    // The super part is scaled into what superStart leaves free: halfway through it, a start of
    // 0.8 gives 0.5 * 0.2 + 0.8 = 0.9. Results beyond the bar's ends are held at 0 or 1.
    return std::clamp(bar, 0.0f, 1.0f);
}

const InteractorModule::FenceData* UISimulatorSupport::GetFenceDataFromWallStyle(int style)
{
    // A catalogue installed over the default answers its own fences; the
    // plain wall stays the one record whatever it says.
    if (style == kPlainWallStyle)
        return &InteractorModule::FenceCatalog::PlainWall();
    return InteractorModule::GetFenceCatalog().GetFenceDataFromWallStyle(style);
}

// Maps a quality to the movie's number: anything below 3, negative values included, gives 1, 3 to
// 5 give 2, 6 gives 3, and 7 or more gives 0.
int UISimulatorSupport::GetItemQualityFlashValue(int quality)
{
    if (quality < 3)
        return 1;
    if (quality <= 5)
        return 2;
    if (quality == 6)
        return 3;
    return 0;
}
