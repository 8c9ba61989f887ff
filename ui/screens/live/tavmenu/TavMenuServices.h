// What the Tav menu's panels read of the running game: the selected tav
// and its record, the UI texts and the language. The defaults read the
// game; tests put their own in.
#pragma once

#include <string>

class Neighbor;
class cXPerson;

namespace UI
{

class TavMenuServices
{
public:
    virtual ~TavMenuServices();
    // The menu is open only while a tav is selected; null otherwise.
    virtual Neighbor* GetSelectedRecord();
    virtual bool IsSelectedBaby();
    virtual std::u16string GetUIString(const char* key);
    // The quick-data manager's language (3 is German).
    virtual int GetCurrentLanguage();
    // While the menu is open the world streams a small radius and keeps it
    // small; closed, the radius grows back.
    virtual void HoldStreamingRadius(bool open);

protected:
    static cXPerson* SelectedPerson();
};

void SetTavMenuServices(TavMenuServices* services);
TavMenuServices& GetTavMenuServices();

} // namespace UI
