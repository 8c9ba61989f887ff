/*
 * Gives the animation layer its default services and the switch to replace them. Callers go
 * through GetPersonAnimServices, which returns the installed object or the built-in one, whose
 * bone particles merely remember a flag.
 */
#include "anim/person/core/PersonAnimServices.h"

#include "engine/core/EClock.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"

namespace
{

// A bone effect that only notes what happens to it: the effects manager
// lies above the animation layer.
class HeadlessBoneParticle : public PersonBoneParticle
{
public:
    explicit HeadlessBoneParticle(bool continues) : mContinues(continues) {}
    void RestartEffect() override {}
    void Update() override {}
    void SetStopImmediate(bool) override {}
    void SetShouldContinueOnSkillStart(bool on) override { mContinues = on; }
    bool GetShouldContinueOnSkillStart() const override { return mContinues; }
    void SetForeground(bool) override {}

private:
    bool mContinues;
};

PersonAnimServices gHeadless;
PersonAnimServices* gpServices = &gHeadless;

} // namespace

cXObject* PersonAnimServices::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

int PersonAnimServices::GetSurfaceType(cXPerson* person)
{
    return person ? person->GetCurrentSurfaceType() : 0;
}

float PersonAnimServices::RealTime()
{
    return QTimer::RealTime();
}

bool PersonAnimServices::GetEffectsAttachment(unsigned int, std::vector<PersonAttachmentNode>& nodes)
{
    // Emptied so that a caller reusing the vector does not see nodes from an earlier query.
    nodes.clear();
    return false;
}

PersonBoneParticle* PersonAnimServices::NewBoneParticle(cXPerson*, const AnimParticleData&, bool continueOnSkillStart)
{
    // The pointer is not kept here, so the receiver has to look after the object.
    return new HeadlessBoneParticle(continueOnSkillStart);
}

PersonAnimServices& GetPersonAnimServices()
{
    return *gpServices;
}

void SetPersonAnimServices(PersonAnimServices* services)
{
    // Null brings the built-in services back, so the getter has an object to return. The pointer
    // is not owned and must stay valid while installed.
    gpServices = services ? services : &gHeadless;
}
