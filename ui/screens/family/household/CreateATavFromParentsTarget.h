// The genetics screen of create-a-family: the player picks a father and a
// mother among the family's grown tavs, a gender and an age, and the tav
// maker makes a child that takes after both. The child joins the family at
// once; another run replaces it, done keeps it and back takes it away.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>
#include <vector>

class MakTavDescription;

namespace UI
{

class CreateAFamilyView;

class CreateATavFromParentsTarget : public MouseEventBase
{
public:
    static constexpr int kScreenId = 4;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kIconNames = 4;
    static constexpr unsigned int kMale = 0x1000;
    static constexpr unsigned int kFemale = 0x2000;

    struct stGENStatus
    {
        int fatherSlot = -1;
        int motherSlot = -1;
        // -1 until a child is made.
        int childSlot = -1;
        int selectedGender = 0;
        int selectedAge = 0;
        bool babyOptionsShown = false;
        unsigned int childGender = kMale;
        unsigned int childAge = 2;
    };

    explicit CreateATavFromParentsTarget(CreateAFamilyView* view);
    ~CreateATavFromParentsTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    void Update() override;
    void Draw(ERC* rc) override;
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override { UpdateFromFlash(value); }
    void OnButtonSelect(const char* value) override;

    void FirstUpdate();
    bool IsModelCurrentlyLoading() const;
    const stGENStatus& GetStatus() const { return m_status; }
    const std::vector<int>& GetFathers() const { return m_fathers; }
    const std::vector<int>& GetMothers() const { return m_mothers; }

private:
    void InitParentsIcon();
    void OnButtonSelectFather();
    void OnButtonSelectMother();
    void OnButtonSelectBabyGender();
    void OnButtonSelectBabyAge();
    void OnButtonSelectRunGenetics();
    void OnButtonDone();
    void ShowBabyOptions();
    void CallMovie(const char* function, const char* argument = nullptr);
    const MakTavDescription* RecordInSlot(int slot) const;

    CreateAFamilyView* m_view;
    std::unique_ptr<MakTavDescription> m_child;
    UIStringGenerator m_fatherIcons;
    UIStringGenerator m_motherIcons;
    std::vector<int> m_fathers;
    std::vector<int> m_mothers;
    stGENStatus m_status;
    int m_level = -1;
    int m_value = 0;
};

} // namespace UI
