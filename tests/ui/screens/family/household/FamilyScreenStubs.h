// The family screen's sub-screens stood in for: the create-a-tav screen
// with the tav its view holds, kept or not, and the relations editor with
// the tavs it was given and a tree to relate them; each made by the maker
// the screen is told of and left by the exit the test takes.
#pragma once

#include "ui/screens/family/household/CreateAFamilyTarget.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/family/maker/CreateATavView.h"

#include <memory>
#include <vector>

namespace familytest
{

class StubTavScreen : public UIObjectBase, public UI::CreateAFamilyTarget::TavSubScreen
{
public:
    UI::CreateATavView* GetView() override { return &view; }
    bool ToSave() const override { return keep; }
    void LoadScreen() override { ++loads; }
    void SetNumberOfTavs(int count) override { tavs = count; }
    void Leave(bool keepIt)
    {
        keep = keepIt;
        RequestExit();
    }

    UI::CreateATavView view;
    bool keep = false;
    int loads = 0;
    int tavs = -1;
};

class StubRelations : public UIObjectBase, public UI::CreateAFamilyTarget::RelationSubScreen
{
public:
    void AddTavToList(const MakTavDescription& record, ERShader*) override
    {
        auto node = std::make_unique<UI::FamilyNode>();
        node->id = static_cast<unsigned int>(nodes.size());
        node->species = static_cast<Character::eSpecies>(record.GetSpecies());
        list.Add(node.get());
        nodes.push_back(std::move(node));
    }
    bool IsContinue() const override { return go; }
    const UI::FamilyList& GetTavList() const override { return list; }
    void Finish(bool continuing)
    {
        go = continuing;
        RequestExit();
    }

    std::vector<std::unique_ptr<UI::FamilyNode>> nodes;
    UI::FamilyList list;
    UI::FamilyTree tree;
    bool go = false;
};

// The sub-screens the screen made last; null before.
inline StubTavScreen* gStubTav = nullptr;
inline StubRelations* gStubRelations = nullptr;

// The stand-ins are the screen's sub-screens while the value lives.
class StubSubScreens
{
public:
    StubSubScreens()
    {
        UI::CreateAFamilyTarget::SetTavScreenMaker([](UI::CreateAFamilyTarget&) -> std::unique_ptr<UIObjectBase> {
            auto made = std::make_unique<StubTavScreen>();
            gStubTav = made.get();
            return made;
        });
        UI::CreateAFamilyTarget::SetRelationScreenMaker([](UI::CreateAFamilyTarget&) -> std::unique_ptr<UIObjectBase> {
            auto made = std::make_unique<StubRelations>();
            gStubRelations = made.get();
            return made;
        });
    }
    ~StubSubScreens()
    {
        UI::CreateAFamilyTarget::SetTavScreenMaker(nullptr);
        UI::CreateAFamilyTarget::SetRelationScreenMaker(nullptr);
        gStubTav = nullptr;
        gStubRelations = nullptr;
    }
    StubSubScreens(const StubSubScreens&) = delete;
    StubSubScreens& operator=(const StubSubScreens&) = delete;
};

} // namespace familytest
