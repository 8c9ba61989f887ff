// What the object-data readers need of the subsystems above them: the
// commodity kinds of persons, the localised texts of the user interface, and
// the readers that the object classes bring (named float constants, the
// behaviour of an object kind). The defaults let the readers run alone; the
// subsystems install theirs when a game is set up.
#pragma once

class IConsoleUnknown;
class IObjectDataResource;

class ObjectDataServices
{
public:
    // Motive n is the commodity kind kFirstMotiveKind + n.
    static constexpr int kFirstMotiveKind = 0x01000000;

    virtual ~ObjectDataServices();
    // The commodity kind of a motive in the older numbering, a valid kind
    // unchanged; 0 for none.
    virtual int GetCommodityKindFromOldIndex(int index);
    // The translation of a text key, or null when there is none.
    virtual const unsigned short* GetLocString(const char* key, bool gendered);
    // Empty readers of named float constants and of a behaviour (provider 1
    // a chunk file, 3 the tree-set resource); null when no subsystem brings
    // them.
    virtual IObjectDataResource* CreateFloatConstants() { return nullptr; }
    virtual IConsoleUnknown* CreateBehavior(int) { return nullptr; }
};

ObjectDataServices& GetObjectDataServices();
// Null restores the defaults.
void SetObjectDataServices(ObjectDataServices* services);

// The 16-bit text of a text reference: its translation, or its key widened
// when there is none; an empty text for a null key. The text lives for the
// run.
const unsigned short* GetLocStringOfKey(const char* key, bool gendered);
