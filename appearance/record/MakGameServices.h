// What the appearance code asks of the game shell and the UI above it: the
// game-wide globals' tav-making database and clothing cheat, the UI
// database's values and the two tav-making screens. Until the shell
// and the UI install their own, the headless answers stand: no database of
// the globals (the lookups then find the loaded one themselves), the cheat
// off, 0 and null from the UI database, no screens.
#pragma once

class EQTableSet;

class MakGameServices
{
public:
    virtual ~MakGameServices() = default;

    // The globals' pointer to the loaded "CREATEATAV"; null until loaded.
    virtual const EQTableSet* GetCreateATavDatabase() { return nullptr; }
    // The author-mode cheat that offers every clothing set in the tav maker.
    virtual bool IsAllClothingCheatOn() { return false; }

    // The UI key/value database: 0 and null for an absent key.
    virtual int UIDBGetInt(const char* /*key*/) { return 0; }
    virtual const unsigned short* UIDBGetString(const char* /*key*/) { return nullptr; }
    // Headless, nothing is kept.
    virtual void UIDBSetInt(const char* /*key*/, int /*value*/) {}
    // The family-making and tav-making screen objects while they exist.
    virtual void* GetCreateAFamilyScreen() { return nullptr; }
    virtual void* GetCreateATavScreen() { return nullptr; }
};

MakGameServices& GetMakGameServices();
// Null restores the headless answers.
void SetMakGameServices(MakGameServices* services);
