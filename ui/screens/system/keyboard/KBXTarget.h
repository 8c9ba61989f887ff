// The naming keyboard: when a person must be named during play (a newborn),
// a one-field on-screen keyboard asks for the first name, offering the
// language's default, and on confirmation writes it, with the household's
// last name, into the person's records. The in-level flow creates it on the
// naming request and destroys it when play resumes.
#pragma once

#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"

#include <string>

class ITavDescription;
class K2YTarget;
class Neighbor;

class KBXTarget : public UIObjectBase, public UIDialog
{
public:
    static constexpr int kNameUnits = 64;
    static constexpr int kUpdatePriority = 75;
    // The flow request that closes the dialog and resumes play.
    static constexpr int kResumeRequest = 10;

    // The person's create-a-person description, as the naming reaches it;
    // tests put their own in.
    class Services
    {
    public:
        virtual ~Services() = default;
        // The description of the record's live person; null without one.
        virtual ITavDescription* GetTavDescription(Neighbor* record);
    };
    // Null restores the game's.
    static void SetServices(Services* services);

    static void SetNeighborToBeNamed(Neighbor* record) { m_spNeighbor = record; }
    static Neighbor* GetNeighborToBeNamed() { return m_spNeighbor; }

    KBXTarget();
    ~KBXTarget() override;

    void SetVariable(const char* name, const char* value) override;
    void Update() override;
    // The help dialog's answer means nothing here.
    void SelectionCallback(int) override {}

    void LaunchKeyboard();
    void EndDialog(bool accepted);
    // The user last name of the household's first member; empty when any
    // link of the way there is missing.
    static std::u16string GetDefaultLastNameFromNeighborFamily(const Neighbor* record);

    K2YTarget* GetKeyboard() const { return mpKeyboard; }
    const unsigned short* GetTypedName() const { return mNameBuffer; }

private:
    static Neighbor* m_spNeighbor;

    unsigned int mFilter = 0;
    K2YTarget* mpKeyboard = nullptr;
    unsigned short mNameBuffer[kNameUnits] = {};
    int mCursorHandle = 0;
};

// The game's naming request reaches the dialog: the person the trees and
// the birth rules name becomes the one to be named, and the on-screen
// keyboard's text is what the text tags put in.
void InstallNamingKeyboard();
