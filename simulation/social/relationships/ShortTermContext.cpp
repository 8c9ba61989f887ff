/*
 * Keeps the progress values of a pair and turns the strongest of them into the current context.
 * Update and UpdateOnApologize write a value through SetSTC, then InternalUpdate sets the other
 * lines back to the minimum and UpdateCurrentSTC picks the winner from what is left. IsShared
 * decides for reads and writes alike whether a commodity lives in the shared map or in the
 * per-person one. UndoCurrentSTC sets a context directly, without that reset or choice. DoStream
 * stores persons by GUID and finds them again on loading.
 */
#include "simulation/social/relationships/ShortTermContext.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <bit>

namespace Simulation::Socializing
{

namespace
{

float Clamp(float value)
{
    return std::clamp(value, ShortTermContext::kfMinValue, ShortTermContext::kfMaxValue);
}

int GuidOf(const Neighbor* tav)
{
    // A missing person counts as 0, both as a map key and in the saved record.
    return tav ? tav->GetGUID() : 0;
}

// The lifetime reward that makes a person immune to boring talk.
constexpr int kBoringImmunityReward = 6;

} // namespace

bool ShortTermContext::ByGuid::operator()(const Neighbor* a, const Neighbor* b) const
{
    // Two records with the same GUID are one key, so they would share a single progress entry.
    return GuidOf(a) < GuidOf(b);
}

ShortTermContext::ShortTermContext(RelationshipManager* manager, Neighbor* tav1, Neighbor* tav2)
    : mpManager(manager), mpTav1(tav1), mpTav2(tav2), mpCurrentTav(tav1)
{
    // Seeding goes through the manager's commodity definitions, so mpManager and both persons must
    // be set first, as the initializer list does.
    Initialize();
}

ShortTermContext::ShortTermContext(RelationshipManager* manager) : mpManager(manager) {}

const ShortTermContextQuickData* ShortTermContext::Table() const
{
    return mpManager ? &mpManager->GetShortTermContextQuickData() : nullptr;
}

const CommodityDefQuickData* ShortTermContext::Commodities() const
{
    return mpManager ? mpManager->GetCommodityDefs() : nullptr;
}

bool ShortTermContext::IsShared(int commodity) const
{
    const CommodityDefQuickData* defs = Commodities();
    const CommodityDefDataRow* row =
        defs ? defs->GetSocialCommodityDef(static_cast<Commodity::Names>(commodity)) : nullptr;
    // A commodity without a row, or a context without definitions, counts as per-person.
    return row && row->ContextFlag();
}

void ShortTermContext::Initialize()
{
    const CommodityDefQuickData* defs = Commodities();
    // Without definitions nothing is seeded; GetSTC then answers the minimum for the missing
    // per-person entries.
    if (!defs)
        return;
    for (auto it = defs->CommodityDefDataMapBegin(); it != defs->CommodityDefDataMapEnd(); ++it)
    {
        const auto commodity = static_cast<Commodity::Names>(it->first);
        // A shared commodity has one value for the pair, so SetSTC ignores the person and null
        // will do.
        if (it->second.ContextFlag())
            SetSTC(commodity, nullptr, kfMinValue);
        else
        {
            SetSTC(commodity, mpTav1, kfMinValue);
            SetSTC(commodity, mpTav2, kfMinValue);
        }
    }
}

void ShortTermContext::SetSTC(Commodity::Names commodity, Neighbor* tav, float value)
{
    // Clamping at the point of storing lets callers pass raw sums: a progress of 20 pushed by -50
    // is stored as 1, not as -30.
    value = Clamp(value);
    if (IsShared(commodity))
    {
        mSharedProgress[commodity] = value;
        return;
    }
    // The inner map is made at the first write, so a commodity that Initialize did not seed can
    // still take progress.
    std::shared_ptr<TavProgress>& progress = mPerTavProgress[commodity];
    if (!progress)
        progress = std::make_shared<TavProgress>();
    (*progress)[tav] = value;
}

float ShortTermContext::GetSTC(Commodity::Names commodity, Neighbor* tav)
{
    if (IsShared(commodity))
        return mSharedProgress[commodity];
    // A missing entry reads as the minimum, the same value that seeding and decay write, so
    // callers need not tell the two apart.
    const auto found = mPerTavProgress.find(commodity);
    if (found == mPerTavProgress.end() || !found->second)
        return kfMinValue;
    const auto entry = found->second->find(tav);
    return entry == found->second->end() ? kfMinValue : entry->second;
}

float ShortTermContext::GetNewValue(Neighbor* tav, Commodity::Names commodity, float delta)
{
    // The sum is not held to the bounds here; Update hands it to SetSTC, which does that.
    return GetSTC(commodity, tav) + delta;
}

STC::Names ShortTermContext::GetSTCForCommodity(Commodity::Names commodity, Neighbor* tav)
{
    const ShortTermContextQuickData* table = Table();
    return table ? table->GetSTCForCommodity(commodity, GetSTC(commodity, tav)) : STC::kOK;
}

void ShortTermContext::Update(Neighbor* actor, Neighbor* other, Commodity::Names commodity, float delta)
{
    // A neutral act brings no line of its own and its delta is not used. It halves a positive
    // current line for the actor, 80 becoming 40, and leaves any other current line as strong as
    // it was. The current commodity is then passed on as the updated one, so the actor's progress
    // in it survives the reset.
    if (commodity == Commodity::kNeutral)
    {
        const CommodityDefQuickData* defs = Commodities();
        if (defs && defs->IsCommodityPositive(mCurrentCommodity))
            SetSTC(mCurrentCommodity, actor, 0.5f * mCurrentValue);
        commodity = mCurrentCommodity;
    }
    else
    {
        // Returning before InternalUpdate means that boring talk by an immune actor also resets
        // nothing: the other lines and the current context stay as they were.
        if (commodity == Commodity::kBoring && mpManager &&
            mpManager->GetHooks().HasLifetimeReward(actor, kBoringImmunityReward))
            return;
        SetSTC(commodity, actor, GetNewValue(actor, commodity, delta));
    }
    InternalUpdate(actor, other, commodity);
}

void ShortTermContext::UpdateOnApologize(Neighbor* actor, Neighbor* other)
{
    // A current value of 300 leaves the actor's progress in that line at 150. The same line is
    // named to InternalUpdate below, so the halved progress outlives the reset.
    if (mCurrentValue >= 100.0f)
        SetSTC(mCurrentCommodity, actor, 0.5f * mCurrentValue);
    else
        SetSTC(Commodity::kFriendly, actor, 10.0f);
    InternalUpdate(actor, other, mCurrentCommodity);
}

void ShortTermContext::InternalUpdate(Neighbor* actor, Neighbor* other, Commodity::Names updated)
{
    if (const CommodityDefQuickData* defs = Commodities())
        for (auto it = defs->CommodityDefDataMapBegin(); it != defs->CommodityDefDataMapEnd(); ++it)
        {
            const auto commodity = static_cast<Commodity::Names>(it->first);
            if (it->second.ContextFlag())
                ConsiderDecayingSTCProgress(commodity, nullptr, updated, nullptr);
            else
            {
                // The actor is passed as the updating person for both people. In the updated
                // commodity the actor's progress therefore stays while the other person's falls
                // back: after A pushes a friendly line, B's friendly progress is 1.
                ConsiderDecayingSTCProgress(commodity, actor, updated, actor);
                ConsiderDecayingSTCProgress(commodity, other, updated, actor);
            }
        }
    // This has to follow the reset, since it chooses among the values that remain. Without
    // definitions there is no reset and this choice still runs.
    UpdateCurrentSTC();
}

void ShortTermContext::ConsiderDecayingSTCProgress(Commodity::Names commodity, Neighbor* tav, Commodity::Names updated,
                                                   Neighbor* updatingTav)
{
    // The line just pushed is spared. For a shared commodity the person does not matter; otherwise
    // it must be the updating person's own entry.
    if (commodity == updated && (IsShared(commodity) || tav == updatingTav))
        return;
    SetSTC(commodity, tav, kfMinValue);
}

void ShortTermContext::UpdateCurrentSTC()
{
    // Starting at the minimum with a strict comparison means that progress resting at 1 never
    // counts as a mood. Ties go to the entry met first: the lower commodity number, then the lower
    // GUID. A shared value must exceed the best per-person one, so at 40 against 40 the per-person
    // line stays.
    float best = kfMinValue;
    int bestCommodity = Commodity::kNone;
    Neighbor* bestTav = nullptr;
    for (const auto& [commodity, progress] : mPerTavProgress)
        if (progress)
            for (const auto& [tav, value] : *progress)
                if (value > best)
                {
                    best = value;
                    bestCommodity = commodity;
                    bestTav = tav;
                }
    bool shared = false;
    for (const auto& [commodity, value] : mSharedProgress)
        if (value > best)
        {
            best = value;
            bestCommodity = commodity;
            bestTav = nullptr;
            shared = true;
        }
    // No progress stands above the minimum, so the pair falls back to the friendly commodity and
    // the OK context.
    if (bestCommodity == Commodity::kNone)
    {
        mCurrentCommodity = Commodity::kFriendly;
        mCurrent = STC::kOK;
        return;
    }
    mCurrentCommodity = static_cast<Commodity::Names>(bestCommodity);
    mCurrentValue = best;
    mpCurrentTav = bestTav;
    if (shared)
    {
        // Shared progress belongs to neither person, so one is chosen: the selected person when
        // that is one of the pair, else the first.
        Neighbor* selected = mpManager ? mpManager->GetHooks().GetSelectedTav() : nullptr;
        mpCurrentTav = selected && (selected == mpTav1 || selected == mpTav2) ? selected : mpTav1;
    }
    mCurrent = GetSTCForCommodity(mCurrentCommodity, mpCurrentTav);
}

// Puts a context back by its commodity and a progress value. The context only supplies the
// commodity; the value decides through the ranges which context becomes current, so the two should
// belong together. The other lines and the current person are left untouched.
void ShortTermContext::UndoCurrentSTC(STC::Names context, Neighbor* tav, float value)
{
    const ShortTermContextQuickData* table = Table();
    const Commodity::Names commodity = table ? table->GetCommodity(context) : Commodity::kNone;
    value = Clamp(value);
    mCurrentValue = value;
    SetSTC(commodity, tav, value);
    mCurrentCommodity = commodity;
    mCurrent = table ? table->GetSTCForCommodity(commodity, value) : STC::kOK;
}

bool ShortTermContext::IsMaximumSTCForCommodity(STC::Names context, float value) const
{
    const ShortTermContextQuickData* table = Table();
    const SocialSTCData* row = table ? table->GetSTCData(context) : nullptr;
    // Holds anywhere in the range, not just at its top, and both ends count: for a row from 1 to
    // 100, the values 50 and 100 both pass.
    return row && static_cast<float>(row->RangeMin()) <= value && value <= static_cast<float>(row->RangeMax());
}

float ShortTermContext::GetDeltaForDesiredSTC(Neighbor* tav, STC::Names context, Commodity::Names& commodity)
{
    const ShortTermContextQuickData* table = Table();
    const SocialSTCData* row = table ? table->GetSTCData(context) : nullptr;
    // The out parameter is set before the row is tested, so the caller gets a defined commodity
    // even when the result is 0.0.
    commodity = table ? table->GetCommodity(context) : Commodity::kNone;
    if (!row)
        return 0.0f;
    // A context's range stops short of its maximum, where the next context
    // of the commodity begins: the top that still selects this context is
    // one below it.
    const float top = std::max(static_cast<float>(row->RangeMin()), static_cast<float>(row->RangeMax()) - 1.0f);
    // With a row from 100 to 500 the top is 499, so progress of 20 gives a delta of 479 and
    // progress of 700 gives -201. The max above keeps a range narrower than one from aiming below
    // its own minimum.
    return top - GetSTC(commodity, tav);
}

unsigned int ShortTermContext::GetRangeOfSTC(STC::Names context) const
{
    const ShortTermContextQuickData* table = Table();
    const SocialSTCData* row = table ? table->GetSTCData(context) : nullptr;
    return row ? row->RangeMax() - row->RangeMin() : 0u;
}

bool ShortTermContext::IsPositive() const
{
    const ShortTermContextQuickData* table = Table();
    const CommodityDefQuickData* defs = Commodities();
    // Judged by the commodity in the current context's row, not by mCurrentCommodity; the OK
    // fallback is therefore rated by OK's own row.
    return table && defs && defs->IsCommodityPositive(table->GetCommodity(mCurrent));
}

bool ShortTermContext::IsRomantic() const
{
    const ShortTermContextQuickData* table = Table();
    return table && table->GetCommodity(mCurrent) == Commodity::kAmorous;
}

// One sequence of Recon32 calls serves both directions: writing sends the locals out, reading
// fills them. The order and width of these calls are the record's layout, so a change on one side
// of a reading branch needs its counterpart on the other.
void ShortTermContext::DoStream(ReconBuffer* buffer, int)
{
    const bool reading = buffer->IsReading();
    int current = mCurrent;
    int commodity = mCurrentCommodity;
    // The float travels as its 32-bit pattern and so comes back exactly, without rounding.
    unsigned int value = std::bit_cast<unsigned int>(mCurrentValue);
    buffer->Recon32(&current);
    buffer->Recon32(&commodity);
    buffer->Recon32(&value);
    int guids[3] = {GuidOf(mpTav1), GuidOf(mpTav2), GuidOf(mpCurrentTav)};
    buffer->Recon32(guids, 3);
    if (reading)
    {
        mCurrent = static_cast<STC::Names>(current);
        mCurrentCommodity = static_cast<Commodity::Names>(commodity);
        mCurrentValue = std::bit_cast<float>(value);
        // Loading needs a manager, whose hooks turn the stored GUIDs back into persons. This must
        // come before the progress entries, which are matched to these two persons.
        RelationshipHooks& hooks = mpManager->GetHooks();
        mpTav1 = hooks.FindTav(guids[0]);
        mpTav2 = hooks.FindTav(guids[1]);
        mpCurrentTav = guids[2] == guids[1] ? mpTav2 : mpTav1;
    }

    // Each entry takes at least its commodity and a count, or a commodity
    // and a value: eight bytes.
    int perTavCount = static_cast<int>(mPerTavProgress.size());
    buffer->Recon32(&perTavCount);
    // A refused count ends the streaming before either map is touched, though on loading the
    // current fields above have already been replaced.
    if (!buffer->CheckCount(perTavCount, 8))
        return;
    if (reading)
    {
        // Clearing drops the entries that the two-person constructor seeds, so only the record's
        // own remain.
        mPerTavProgress.clear();
        for (int i = 0; i < perTavCount && !buffer->Failed(); ++i)
        {
            int id = 0;
            int tavCount = 0;
            buffer->Recon32(&id);
            buffer->Recon32(&tavCount);
            if (!buffer->CheckCount(tavCount, 8))
                return;
            auto progress = std::make_shared<TavProgress>();
            for (int j = 0; j < tavCount && !buffer->Failed(); ++j)
            {
                int guid = 0;
                unsigned int bits = 0;
                buffer->Recon32(&guid);
                buffer->Recon32(&bits);
                // Both words of an entry are read before it is judged, so skipping one leaves the
                // entries after it aligned. Matching goes by the GUIDs read above; a person the
                // hooks did not find is null, and that entry is skipped as well.
                Neighbor* tav = guid == guids[0] ? mpTav1 : guid == guids[1] ? mpTav2 : nullptr;
                if (tav)
                    (*progress)[tav] = std::bit_cast<float>(bits);
            }
            mPerTavProgress[id] = progress;
        }
    }
    else
    {
        for (auto& [id, progress] : mPerTavProgress)
        {
            int key = id;
            // A commodity without an inner map is written with a count of 0, which the reader
            // turns into an empty map.
            int tavCount = progress ? static_cast<int>(progress->size()) : 0;
            buffer->Recon32(&key);
            buffer->Recon32(&tavCount);
            if (progress)
                for (auto& [tav, progressValue] : *progress)
                {
                    int guid = GuidOf(tav);
                    unsigned int bits = std::bit_cast<unsigned int>(progressValue);
                    buffer->Recon32(&guid);
                    buffer->Recon32(&bits);
                }
        }
    }

    int sharedCount = static_cast<int>(mSharedProgress.size());
    buffer->Recon32(&sharedCount);
    if (!buffer->CheckCount(sharedCount, 8))
        return;
    if (reading)
    {
        mSharedProgress.clear();
        for (int i = 0; i < sharedCount && !buffer->Failed(); ++i)
        {
            int id = 0;
            unsigned int bits = 0;
            buffer->Recon32(&id);
            buffer->Recon32(&bits);
            mSharedProgress[id] = std::bit_cast<float>(bits);
        }
    }
    else
        for (auto& [id, sharedValue] : mSharedProgress)
        {
            int key = id;
            unsigned int bits = std::bit_cast<unsigned int>(sharedValue);
            buffer->Recon32(&key);
            buffer->Recon32(&bits);
        }
}

} // namespace Simulation::Socializing
