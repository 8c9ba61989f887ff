/*
 * Shows the selected tav's six needs as steps, bars, texts and pictures, all keyed by a position
 * in one table. OnLoad registers the names, then InitGridData fetches the record and its commodity
 * manager and installs the pictures. Values are read from the manager whenever the movie asks.
 * CanShowNeed decides whether a position is displayed, and the state and bar methods also rely on
 * it to keep positions inside the table.
 */
#include "ui/screens/live/tavmenu/panels/SMNeedsTarget.h"

#include "simulation/person/motives/CommodityManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

namespace UI
{

// The row order is the position used in every name and answer. Fun has to stay at index 5, since
// kBabyHiddenNeed and the movie call in InitGridData both use that number. Thresholds must run
// from high to low, because GetNeedsState takes the first one the value reaches.
const SMNeedsTarget::stNeedRow SMNeedsTarget::kNeedRows[kNeedCount] = {
    {0x01000001, "sm1_Hunger", "sm1_HungerDescription", {100, -30, -60, -80}},
    {0x01000002, "sm1_Energy", "sm1_EnergyDescription", {100, -50, -70, -90}},
    {0x0100000B, "sm1_Social", "sm1_SocialDescription", {100, -60, -75, -90}},
    {0x01000000, "sm1_Bladder", "sm1_BladderDescription", {100, -60, -75, -90}},
    {0x01000003, "sm1_Hygiene", "sm1_HygieneDescription", {100, -30, -45, -60}},
    {0x01000004, "sm1_Fun", "sm1_FunDescription", {100, -20, -35, -50}},
};

namespace
{

// Fun is the one need a baby does not have.
constexpr unsigned int kBabyHiddenNeed = 5;

} // namespace

SMNeedsTarget::SMNeedsTarget()
{
    SetName("SMNeedsTarget");
    BindCallbacks();
    UIObjectBaseInit();
    // These patterns have to agree with the prefixes parsed in GetVariable and GetLocalizable. The
    // need name is the one text pattern without an underscore before its number.
    mStateNames.GenerateString("SM1_needsState_%s", kNeedCount, 1);
    mPercentageNames.GenerateString("SM1_needsPercentage_%s", kNeedCount, 1);
    mMoodletEffectNames.GenerateString("SM1_needsMoodletEffect_%s", kNeedCount, 1);
    mNameNames.GenerateString("SM1_needsName%s", kNeedCount, 1);
    mDescriptionNames.GenerateString("SM1_needsDescription_%s", kNeedCount, 1);
    mIconNames.GenerateString("tav_menu_need%s", kNeedCount, 1);
}

SMNeedsTarget::~SMNeedsTarget()
{
    UIObjectBaseClean();
}

void SMNeedsTarget::InstallNames(bool on)
{
    const auto variable = [&](const char* name) {
        on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    };
    const auto text = [&](const char* name) {
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
    };
    variable("SM1_needs_selected");
    for (int i = 0; i < static_cast<int>(kNeedCount); ++i)
    {
        variable(mStateNames[i]);
        variable(mPercentageNames[i]);
        variable(mMoodletEffectNames[i]);
        text(mNameNames[i]);
        text(mDescriptionNames[i]);
    }
}

void SMNeedsTarget::InstallCommands()
{
    InstallNames(true);
}

void SMNeedsTarget::UnInstallCommands()
{
    InstallNames(false);
}

void SMNeedsTarget::OnLoad()
{
    InstallCommands();
    InitGridData();
}

void SMNeedsTarget::OnExit()
{
    UnInstallCommands();
    // All six pictures come down, including the blank one that stands for a hidden need.
    for (unsigned int n = 0; n < kNeedCount; ++n)
        UnInstall2DObject(mIconNames[static_cast<int>(n)]);
}

void SMNeedsTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
    // Null without a record. NeedValue then gives 0, which puts a shown need at state 4 with a
    // half-full bar.
    mpCommodities = mpRecord ? Simulation::GetCommodityManager(mpRecord) : nullptr;
    for (unsigned int n = 0; n < kNeedCount; ++n)
    {
        // Each need beside its picture, the one the career screen shows for
        // it; the exit takes them down again.
        Install2DObject(mIconNames[static_cast<int>(n)],
                        CanShowNeed(n) ? NeedTable::GetSingleton().GetNeedShader(GetNeedsCommodityKind(n))
                                       : get_blank_shader_id(),
                        0);
        if (CanShowNeed(n))
            continue;
        // Only the last need can be hidden, so the movie is always told
        // about that one.
        const char* const arguments[] = {"5", "0"};
        VurViewer_CallFunction("Engine_setNeedEnable", nullptr, kPath, 2, arguments);
    }
}

unsigned int SMNeedsTarget::GetNeedsCommodityKind(unsigned int position)
{
    return position < kNeedCount ? kNeedRows[position].commodityKind : 0;
}

// Positions 0 to 4 always show, 5 depends on the tav's age, and anything past the table is false.
// Callers that index kNeedRows after this test need no bounds check of their own.
bool SMNeedsTarget::CanShowNeed(unsigned int position) const
{
    if (position < kBabyHiddenNeed)
        return true;
    return position == kBabyHiddenNeed && !GetTavMenuServices().IsSelectedBaby();
}

float SMNeedsTarget::NeedValue(unsigned int position) const
{
    if (!mpCommodities)
        return 0.0f;
    return mpCommodities->GetCommodity(static_cast<Simulation::CommodityKind>(GetNeedsCommodityKind(position)));
}

int SMNeedsTarget::GetNeedsState(unsigned int position) const
{
    if (!CanShowNeed(position))
        return 1;
    // The cast cuts toward zero before comparing, so 99.9 becomes 99 and gives state 4; only a
    // full 100 gives 5. For hunger, -45 misses 100 and -30 but reaches -60, giving 3, and anything
    // below -80 once cut gives 1.
    const int value = static_cast<int>(NeedValue(position));
    const int* thresholds = kNeedRows[position].thresholds;
    if (value >= thresholds[0])
        return 5;
    if (value >= thresholds[1])
        return 4;
    if (value >= thresholds[2])
        return 3;
    if (value >= thresholds[3])
        return 2;
    return 1;
}

float SMNeedsTarget::GetNeedsPercentage(unsigned int position) const
{
    if (!CanShowNeed(position))
        return 0.0f;
    // Maps -100 to 100 onto 0 to 1: -100 gives 0, -40 gives 0.3 and 100 gives 1. Nothing is
    // clamped, so the result keeps to that range only while the commodity does.
    return (NeedValue(position) + 100.0f) / 200.0f;
}

// A position past the table gets the unknown text, not an empty one. GetNeedsDesc does the same.
std::u16string SMNeedsTarget::GetNeedsName(unsigned int position) const
{
    return GetTavMenuServices().GetUIString(position < kNeedCount ? kNeedRows[position].nameKey : "DEF_unknown");
}

std::u16string SMNeedsTarget::GetNeedsDesc(unsigned int position) const
{
    return GetTavMenuServices().GetUIString(position < kNeedCount ? kNeedRows[position].descriptionKey : "DEF_unknown");
}

void SMNeedsTarget::UpdateCurrentStatus(const char* name)
{
    unsigned int position = 0;
    // Names that don't carry a valid need position leave the selection alone.
    if (ReadMovieIndex(name, "needs_", kNeedCount, position))
        mSelected = position;
}

char* SMNeedsTarget::GetVariable(const char* name)
{
    unsigned int n = 0;
    if (varcmp(name, "SM1_needs_selected"))
        return NewNumberAnswer(mSelected);
    if (ReadMovieIndex(name, "SM1_needsState_", kNeedCount, n))
        return NewNumberAnswer(GetNeedsState(n));
    if (ReadMovieIndex(name, "SM1_needsPercentage_", kNeedCount, n))
        return NewFloatAnswer(GetNeedsPercentage(n));
    return NewMovieAnswer("");
}

unsigned short* SMNeedsTarget::GetLocalizable(const char* name)
{
    // The movie only asks for the six names it was given; any other number
    // is a position past the table.
    constexpr unsigned int kAnyPosition = 10000;
    unsigned int n = 0;
    // The wide limit lets a position past the six still parse and reach the unknown text. With
    // kNeedCount as the limit it would fall through to the empty answer below.
    if (ReadMovieIndex(name, "SM1_needsName", kAnyPosition, n))
        return NewLocalizedAnswer(GetNeedsName(n));
    if (ReadMovieIndex(name, "SM1_needsDescription_", kAnyPosition, n))
        return NewLocalizedAnswer(GetNeedsDesc(n));
    return NewLocalizedAnswer(std::u16string());
}

} // namespace UI
