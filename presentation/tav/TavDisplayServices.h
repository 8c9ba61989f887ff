// What a person's display instance asks of the layers above the
// presentation: the game shell's globals (the selected person, the debug
// options, the Tav model cache), the camera director, the player's
// interactor, the selection marker and the skill meter's sprite renderer,
// the thumbnails of the person types and the world lighting of the shown
// level. The defaults answer as a game without a shell would: nobody
// selected, no option set, a cache that holds nothing and declines every
// offer; the marker and the meters are the overhead's.
#pragma once

#include "foundation/math/EVector.h"

class cXPerson;
class ERC;
class ETexture;
class ESpriteRender;
class ETav;
class Neighbor;
class ObjSelector;
class TavModelQLM6;

class TavDisplayServices
{
public:
    virtual ~TavDisplayServices();

    // The globals' selected person.
    virtual cXPerson* GetSelectedPerson() { return nullptr; }
    virtual bool GetDebugOption(const char*) { return false; }
    // The camera director: its social-mode player camera, and whether it is
    // in control with its letter box showing.
    virtual bool IsInSocialModePlayerControlledCameraMode() { return false; }
    virtual bool IsDirectorShowingLetterBox() { return false; }
    // Whether the player has an interactor of the kind.
    virtual bool HasPlayerInteractor(int /*player*/, int /*kind*/) { return false; }

    // The selection marker: its colour parameter and whether the Tav holds it.
    virtual EVec3 GetGlimmetColor();
    virtual bool HoldsGlimmet(const ETav* tav);
    // The skill meter's sprite renderer draws the meter.
    virtual void DrawSkillMeter(ESpriteRender* sprite, ERC* rc);

    // The neighbourhood's Tav model cache. Until the shell builds one it
    // holds nothing and declines every offer.
    virtual TavModelQLM6* GetModelFromCacheByGUID(unsigned int /*guid*/) { return nullptr; }
    virtual bool IsCachedModel(unsigned int /*guid*/, const TavModelQLM6*) { return false; }
    virtual void ClearOneTavFromCache(unsigned int /*guid*/) {}
    virtual bool OfferModel(unsigned int /*guid*/, TavModelQLM6*) { return false; }

    // Whether the record's household is the one the player plays.
    virtual bool IsNeighborPlayable(const Neighbor*) { return false; }
    // The model resource of a service person's record; 0 for none.
    virtual unsigned int GetServiceNPCModel(const cXPerson*) { return 0; }

    // The person type's thumbnail, made from the display's portrait
    // texture (null when the image could not be made).
    virtual void DestroyThumbnail(ObjSelector*) {}
    virtual void SetThumbnail(ObjSelector*, ETexture*);

    // The shown level's sun and moon (colour and direction); false without
    // a level.
    virtual bool GetWorldLighting(EVec3& /*sunColour*/, EVec3& /*moonColour*/) { return false; }

    // The application's count of skin changes started this frame; without
    // an application the services keep it, and NewFrame clears it.
    virtual unsigned int GetSkinChangeStarts();
    virtual void CountSkinChangeStart();
    void NewFrame() { mStarts = 0; }

    // The game frame time in seconds, for the highlight pulse and the
    // overhead phases.
    virtual float GetFrameTime();

private:
    unsigned int mStarts = 0;
};

TavDisplayServices& GetTavDisplayServices();
// Null restores the defaults.
void SetTavDisplayServices(TavDisplayServices* services);
