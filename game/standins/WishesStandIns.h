// The live-mode wishes display of the headless game: it takes every wish
// offered to the selected tav and holds the promised ones, as the display's
// pending and current lists would, and writes down what became of each for
// the report. A promise come true brings its moodlet; its music only goes
// into the list of stings played.
#pragma once

#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/SocialStandIns.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GameStandIns
{

// The live-mode display's wish lists belong to the UI, above the game: the
// program links them in. While the display is there for the tav, it shows
// her wishes in place of the lists every headless run keeps.
struct LiveModeWishesLink
{
    bool (*isThere)(const Neighbor* tav);
    bool (*addPending)(const Neighbor* tav, const Wishes::Bookmark& wish);
    bool (*removePending)(const Wishes::NodeIdentifier& wish);
    bool (*addCurrent)(const Neighbor* tav, const Wishes::Bookmark& wish);
    // The manager's mode: fulfilled or pruned.
    void (*removeCurrent)(const Wishes::NodeIdentifier& wish, int mode);
    void (*resetCurrent)();
    void (*lifetimeChanged)();
    void (*lifetimeCompleted)();
};
inline const LiveModeWishesLink*& LiveModeWishes()
{
    static const LiveModeWishesLink* link = nullptr;
    return link;
}
inline void SetLiveModeWishesLink(const LiveModeWishesLink* link)
{
    LiveModeWishes() = link;
}

class HeadlessWishesDisplay : public Simulation::WishesDisplay
{
public:
    static constexpr Simulation::Moodlets::MoodletNames kFulfilledMoodlet = 79;
    static constexpr Simulation::Moodlets::Origin kFulfilledOrigin = 45;

    struct Shown
    {
        short record = 0;
        Wishes::NodeIdentifier id;
    };
    // What became of a wish: offered, promised, fulfilled, pruned or let go.
    enum What : char
    {
        kOffered = 'o',
        kPromised = 'p',
        kFulfilled = 'f',
        kPruned = 'x',
        kWithdrawn = 'w',
    };
    struct Note
    {
        short record = 0;
        unsigned short eventId = 0;
        short target = 0;
        What what = kOffered;
    };

    bool AddPendingWish(const Neighbor* tav, const Wishes::Bookmark& wish) override
    {
        if (!tav || !wish.IsAssigned())
            return false;
        if (const LiveModeWishesLink* hud = Hud(tav))
        {
            if (!hud->addPending(tav, wish))
                return false;
        }
        else
            pending.push_back(Shown{tav->GetID(), wish.GetIdentifier()});
        Write(tav, wish.GetIdentifier(), kOffered);
        return true;
    }
    void RemovePendingWish(const Neighbor* tav, const Wishes::NodeIdentifier& wish) override
    {
        const LiveModeWishesLink* hud = Hud(tav);
        if (hud ? hud->removePending(wish) : Take(pending, tav, wish))
            Write(tav, wish, kWithdrawn);
    }
    bool AddCurrentWish(const Neighbor* tav, const Wishes::Bookmark& wish) override
    {
        if (!tav || !wish.IsAssigned())
            return false;
        if (const LiveModeWishesLink* hud = Hud(tav))
            return hud->addCurrent(tav, wish);
        Take(current, tav, wish.GetIdentifier());
        current.push_back(Shown{tav->GetID(), wish.GetIdentifier()});
        return true;
    }
    void RemoveCurrentWish(const Neighbor* tav, const Wishes::NodeIdentifier& wish, int mode) override
    {
        if (const LiveModeWishesLink* hud = Hud(tav))
            hud->removeCurrent(wish, mode);
        else
            Take(current, tav, wish);
        // The display's own "fulfilled" is a What; the manager's mode is the
        // display interface's.
        Write(tav, wish,
              mode == Simulation::WishesDisplay::kFulfilled ? HeadlessWishesDisplay::kFulfilled
                                                            : HeadlessWishesDisplay::kPruned);
    }
    // The current list shows again what the tav's manager has promised.
    void ResetCurrentWishes(const Neighbor* tav) override
    {
        if (!tav)
            return;
        if (const LiveModeWishesLink* hud = Hud(tav))
        {
            hud->resetCurrent();
            return;
        }
        current.erase(std::remove_if(current.begin(), current.end(),
                                     [&](const Shown& shown) { return shown.record == tav->GetID(); }),
                      current.end());
        const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(const_cast<Neighbor*>(tav));
        if (!wishes)
            return;
        for (int s = 0; s < Simulation::WishesManager::kSlotCount; ++s)
            if (wishes->GetSlot(s).IsAssigned() && wishes->FindActiveSlotIndex(s) >= 0)
                current.push_back(Shown{tav->GetID(), wishes->GetSlot(s).GetIdentifier()});
    }
    void OnWishCompletion(Neighbor* tav) override
    {
        if (Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(tav))
            moodlets->AddElement(kFulfilledMoodlet, kFulfilledOrigin);
        stings.emplace_back("mu_sting_dream_fullfill01");
    }
    void OnLifetimeWishCompletion(Neighbor* tav) override
    {
        stings.emplace_back("mu_sting_lifetime_achievement01");
        if (const LiveModeWishesLink* hud = Hud(tav))
            hud->lifetimeCompleted();
    }
    // The lifetime wish panel shows the new wish: noted for the report.
    void OnLifetimeWishChanged(const Neighbor* tav) override
    {
        if (tav)
            lifetimeShown.push_back(tav->GetID());
        if (const LiveModeWishesLink* hud = Hud(tav))
            hud->lifetimeChanged();
    }
    // The game's tutorials are the life rules' record of them: a tutorial
    // shown there is noted for the report.
    bool IsTutorialPlayed(int tutorial) override { return GetLifeServices().tutorialsShown.count(tutorial) != 0; }
    void SetTutorialPlayed(int tutorial) override { GetLifeServices().tutorialsShown.insert(tutorial); }
    void ShowTutorial(int tutorial, const char* key) override { GetLifeServices().ShowTutorial(tutorial, key, false); }

    // The player's part: the first offered wish of the tav promised whenever
    // a promise is free, through the manager, as the display's button does.
    void PromiseOffered(Neighbor* tav)
    {
        Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(tav);
        if (!wishes)
            return;
        for (std::size_t i = 0; i < pending.size();)
        {
            if (wishes->CountPromised() >= Simulation::WishesManager::kPromiseCount)
                return;
            const Shown shown = pending[i];
            if (shown.record != tav->GetID())
            {
                ++i;
                continue;
            }
            // A wish the manager let go without a word is no longer shown.
            if (wishes->FindSlot(shown.id) < 0 || !wishes->Add2ActiveBookmark(shown.id))
            {
                if (wishes->FindSlot(shown.id) < 0)
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
                continue;
            }
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            Write(tav, shown.id, kPromised);
            const int slot = wishes->FindSlot(shown.id);
            if (slot >= 0)
                AddCurrentWish(tav, wishes->GetSlot(slot));
        }
    }

    void Clear()
    {
        pending.clear();
        current.clear();
        notes.clear();
        stings.clear();
    }

    std::vector<Shown> pending;
    std::vector<Shown> current;
    std::vector<Note> notes;
    std::vector<std::string> stings;
    // The records whose lifetime wish the display was told of, in order.
    std::vector<short> lifetimeShown;

private:
    static const LiveModeWishesLink* Hud(const Neighbor* tav)
    {
        const LiveModeWishesLink* link = LiveModeWishes();
        return tav && link && link->isThere && link->isThere(tav) ? link : nullptr;
    }
    static bool Take(std::vector<Shown>& list, const Neighbor* tav, const Wishes::NodeIdentifier& wish)
    {
        if (!tav)
            return false;
        const auto found = std::find_if(list.begin(), list.end(), [&](const Shown& shown) {
            return shown.record == tav->GetID() && shown.id.IsSameNode(wish);
        });
        if (found == list.end())
            return false;
        list.erase(found);
        return true;
    }
    void Write(const Neighbor* tav, const Wishes::NodeIdentifier& wish, What what)
    {
        if (!tav || !wish.node)
            return;
        Simulation::KeepLatest(notes, Note{tav->GetID(), wish.node->GetEventID(), wish.GetTarget(), what});
    }
};

} // namespace GameStandIns
