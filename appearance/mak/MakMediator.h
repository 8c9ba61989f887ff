// The tav maker's event bus. Screens post events; every registered listener
// receives each one in the order it was registered. A listener may post
// again from its handler: that event reaches every listener before the
// first one goes on. Listeners are not owned and are not added or removed
// during a post.
#pragma once

#include "appearance/mak/MakListener.h"
#include <vector>

class MakScene;
namespace UI
{
class CreateATavViewBase;
class CreateAFamilyViewBase;
} // namespace UI

class MakMediator
{
public:
    static constexpr unsigned int kNumControllerFilterIds = 2;

    MakMediator() = default;
    ~MakMediator();
    MakMediator(const MakMediator&) = delete;
    MakMediator& operator=(const MakMediator&) = delete;

    // Null and a listener already registered are ignored.
    void AddListener(MakListener* listener);
    // Null and a listener never registered are ignored.
    void RemoveListener(MakListener* listener);
    void RemoveAllListeners();
    void PostEvent(const MakEvent& event) const;

    // 0 for an index beyond the two ids.
    unsigned int GetControllerFilterId(unsigned int index) const;
    void SetControllerFilterId(unsigned int index, unsigned int id);
    // Also written to the UI database as "MAK_mode", where the scene and
    // the screens read it.
    void SetMakMode(int mode);
    int GetMakMode() const { return makMode; }

    const std::vector<MakListener*>& GetListeners() const { return listeners; }

    MakScene* scene = nullptr;
    UI::CreateATavViewBase* view = nullptr;
    UI::CreateAFamilyViewBase* familyView = nullptr;

private:
    std::vector<MakListener*> listeners;
    unsigned int controllerFilterIds[kNumControllerFilterIds] = {};
    int makMode = 0;
};
