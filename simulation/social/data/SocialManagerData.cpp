/*
 * Turns the social tables into maps that can be searched by number. Each table class stores the
 * table set in its base and then, from its own constructor, runs its InitQuickData once to fill
 * its map; the lookups afterwards only read it. SocialManagerData builds all of them from one
 * table set, together with the localized menu captions. CharStringToAgeGenderType stands apart and
 * turns the age letters of a row into a bit mask.
 */
#include "simulation/social/data/SocialManagerData.h"

#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/objects/registry/ObjectFolder.h"

namespace Simulation::Socializing
{

namespace
{

// The table of T rows, or none when it is missing or its rows are shorter
// than T's layout or reach past the image.
template <class T>
ERQCheckedTable<T> TableOf(const EQTableSet* tables)
{
    return ERQCheckedTable<T>(tables);
}

bool InRange(int key, int first, int last)
{
    // Both ends belong to the range.
    return key >= first && key <= last;
}

const EQTableSet* CatalogueTables()
{
    // Without a folder the null goes on to the table classes as their table set, and their indexes
    // stay empty.
    const ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetObjectsDatabase() : nullptr;
}

struct AgeLetter
{
    char letter;
    int mask;
};

// Upper case only, because CharStringToAgeGenderType folds its input to upper case before it
// compares.
const AgeLetter gAGConvertor[] = {{'C', 0x02}, {'T', 0x04}, {'Y', 0x08}, {'A', 0x10}, {'E', 0x20}};

} // namespace

SocialDataBase::~SocialDataBase() = default;

CommodityDefQuickData::CommodityDefQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    // The call has to stand in this constructor and not in the base one: InitQuickData is virtual,
    // and while the base is being constructed the override of this class is not yet in effect.
    Initialize();
}

void CommodityDefQuickData::InitQuickData()
{
    const auto table = TableOf<CommodityDefDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const CommodityDefDataRow row = table[i];
        // An id outside the range is dropped. With two rows of the same id the first one stays,
        // since emplace leaves an existing entry alone.
        if (InRange(row.Id(), Commodity::kFirst, Commodity::kLast))
            mMap.emplace(row.Id(), row);
    }
}

const CommodityDefDataRow* CommodityDefQuickData::GetSocialCommodityDef(Commodity::Names commodity) const
{
    const auto found = mMap.find(commodity);
    // The pointer leads into the map's own entry. It stays good as long as this object lives,
    // because the map is not changed after construction.
    return found == mMap.end() ? nullptr : &found->second;
}

bool CommodityDefQuickData::IsCommodityPositive(Commodity::Names commodity) const
{
    const CommodityDefDataRow* row = GetSocialCommodityDef(commodity);
    return row && row->IsPositive();
}

CommodityTabQuickData::CommodityTabQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    Initialize();
}

void CommodityTabQuickData::InitQuickData()
{
    const auto table = TableOf<CommodityTabDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const CommodityTabDataRow row = table[i];
        // The rows are keyed by the name they carry, so the name is converted first; one that
        // converts to a number outside the range drops its row.
        const int key = Commodity::ConvertNameToId(row.Name());
        if (InRange(key, Commodity::kFirst, Commodity::kLast))
            mMap.emplace(key, row);
    }
}

float CommodityTabQuickData::GetSocialScoreFromCommodityTab(Commodity::Names row, Commodity::Names column) const
{
    // The first argument picks the row and the second the column, so swapping the two reads a
    // different cell.
    const auto found = mMap.find(row);
    if (found == mMap.end())
        return 0.0f;
    if (InRange(column, Commodity::kNeutral, Commodity::kAmorous))
        return found->second.Score(column);
    // Awkward and Steamed skip the eighth column.
    if (column == Commodity::kAwkward || column == Commodity::kSteamed)
        return found->second.Score(column + 1);
    return 0.0f;
}

ActionQuickData::ActionQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    Initialize();
}

void ActionQuickData::InitQuickData()
{
    const auto table = TableOf<SocialActionDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialActionDataRow row = table[i];
        if (Action::IsValid(row.Id()))
            mMap.emplace(row.Id(), row);
    }
}

const SocialActionDataRow* ActionQuickData::GetSocialAction(Action::Names action) const
{
    const auto found = mMap.find(action);
    return found == mMap.end() ? nullptr : &found->second;
}

int ActionQuickData::GetActionCommodity(Action::Names action) const
{
    const SocialActionDataRow* row = GetSocialAction(action);
    return row ? row->Commodity() : 0;
}

ActiveTopicQuickData::ActiveTopicQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    Initialize();
}

void ActiveTopicQuickData::InitQuickData()
{
    const auto table = TableOf<ActiveTopicDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ActiveTopicDataRow row = table[i];
        if (ActiveTopics::IsValid(row.Id()))
            mMap.emplace(row.Id(), row);
    }
}

const ActiveTopicDataRow* ActiveTopicQuickData::GetActiveTopicData(ActiveTopics::Names topic) const
{
    const auto found = mMap.find(topic);
    return found == mMap.end() ? nullptr : &found->second;
}

ATActionQuickData::ATActionQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    Initialize();
}

void ATActionQuickData::InitQuickData()
{
    const auto table = TableOf<ATActionDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ATActionDataRow row = table[i];
        // Several rows may share a topic and are merged by state. If one row lists state 3 and
        // another lists none, the second supplies every state but 3, whichever of them is read
        // first.
        if (ActiveTopics::IsValid(row.Key()))
            mIndex.Enter(row.Key(), row);
    }
}

const ATActionDataRow* ATActionQuickData::GetATAction(ActiveTopics::Names topic, LTR::Names state) const
{
    return mIndex.Find(topic, state);
}

STCActionQuickData::STCActionQuickData(const EQTableSet* tables) : SocialDataBase(tables)
{
    Initialize();
}

void STCActionQuickData::InitQuickData()
{
    const auto table = TableOf<STCActionDataRow>(mpTables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const STCActionDataRow row = table[i];
        if (InRange(row.Key(), STC::kFirst, STC::kLast))
            mIndex.Enter(row.Key(), row);
    }
}

const STCActionDataRow* STCActionQuickData::GetSTCAction(STC::Names context, LTR::Names state) const
{
    return mIndex.Find(context, state);
}

// Indexed by Caption, so the order here has to follow that enum.
const char* const SocialManagerData::kCaptionKeys[kCaptionCount] = {
    "objectsdb/misc:Socialization.More.Name",
    "objectsdb/misc:Socialization.Opportunity.Name",
    "objectsdb/misc:Socialization.Special.Name",
    "objectsdb/misc:Socialization.Visiting.Name",
};

SocialManagerData::SocialManagerData() : SocialManagerData(CatalogueTables()) {}

// The captions are filled by position and GetCaption reads them by enum value, so both orders must
// agree. The indexes depend on the table set alone and not on each other.
SocialManagerData::SocialManagerData(const EQTableSet* tables)
    : mCaptions{BString2(GetLocStringOfKey(kCaptionKeys[kMoreCaption], false)),
                BString2(GetLocStringOfKey(kCaptionKeys[kOpportunityCaption], false)),
                BString2(GetLocStringOfKey(kCaptionKeys[kSpecialCaption], false)),
                BString2(GetLocStringOfKey(kCaptionKeys[kVisitingCaption], false))},
      mCommodityDefs(tables), mCommodityTabs(tables), mActions(tables), mActiveTopics(tables), mATActions(tables),
      mSTCActions(tables)
{
}

int CharStringToAgeGenderType(const char* letters)
{
    int mask = 0;
    // The masks are joined by OR, so order and repeats do not matter: "ya", "AY" and "YAY" all
    // give 0x08 | 0x10 = 0x18.
    for (const char* at = letters; at && *at; ++at)
    {
        // Folds plain a to z by arithmetic, so the result does not depend on the locale.
        const char upper = *at >= 'a' && *at <= 'z' ? static_cast<char>(*at - 'a' + 'A') : *at;
        for (const AgeLetter& entry : gAGConvertor)
            if (entry.letter == upper)
                mask |= entry.mask;
    }
    return mask;
}

} // namespace Simulation::Socializing
