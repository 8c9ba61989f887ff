/*
 * Default implementations behind the career screens' view of the game, plus the text conversion
 * that hands strings to the UI movies. Each method forwards to the part of the game that owns the
 * data and turns a missing owner or record into null, zero or an empty result where it checks for
 * one. Callers reach the methods through GetCareerScreenServices, whose pointer starts at a
 * built-in instance and can be swapped with SetCareerScreenServices. NewCareerLocalized stands
 * apart: it expands tags in a large scratch buffer and returns a right-sized copy.
 */
#include "ui/screens/live/career/CareerScreenServices.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

CareerScreenServices sGameCareerServices;
// Never null: it starts at the default instance and SetCareerScreenServices puts that back when
// given null, so GetCareerScreenServices can dereference it unchecked.
CareerScreenServices* sCareerServices = &sGameCareerServices;

// Counted in 16-bit units, not bytes: 8192 / 2 = 4096, of which the last is kept for the
// terminating zero.
constexpr int kLocalizedUnits = 8192 / 2;
// The job offer marks the working days with this colour.
constexpr const char* kWorkingDaysTag = "<COLOR_FF93BFEC>";

// Copies up to the first zero unit; a null pointer gives an empty string, so callers can pass a
// text lookup's result straight in.
std::u16string Wide(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

// Goes by the string's own length instead of looking for a terminator, unlike the pointer version
// above.
std::u16string Wide(const BString2& text)
{
    std::u16string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char16_t>(text[i]));
    return out;
}

} // namespace

CareerScreenServices::~CareerScreenServices() = default;

const Simulation::Careers::CareerDataManager* CareerScreenServices::GetCareerData()
{
    return ::GetCareerDataManager();
}

Neighbor* CareerScreenServices::GetSelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

Simulation::Careers::PersonCareerManager* CareerScreenServices::GetCareerManager(const Neighbor* record)
{
    return Simulation::Careers::GetPersonCareerManager(record);
}

// Returns 0 when the record has no career manager, the same value FindNeighborByGUID treats as
// nobody, so the two calls can be chained without a check between them.
unsigned int CareerScreenServices::GetBossGUID(const Neighbor* record, bool partTime)
{
    const Simulation::Careers::PersonCareerManager* careers = GetCareerManager(record);
    return careers ? careers->GetBossGUID(partTime) : 0;
}

std::vector<int> CareerScreenServices::GetCoworkerGUIDs(const Neighbor* record, bool partTime)
{
    const Simulation::Careers::PersonCareerManager* careers = GetCareerManager(record);
    return careers ? careers->GetCoworkerGUIDs(partTime) : std::vector<int>();
}

// Guid 0 is answered here with null and never reaches the town's lookup; so is a call made while
// there is no neighborhood.
const Neighbor* CareerScreenServices::FindNeighborByGUID(unsigned int guid)
{
    const Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(static_cast<int>(guid)) : nullptr;
}

float CareerScreenServices::FrameSeconds()
{
    return _dt;
}

void CareerScreenServices::SetOverrideDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

// Without a simulator the request is dropped, not kept for later.
void CareerScreenServices::SetSimulatorSpeed(int speed)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetSpeed(speed);
}

void CareerScreenServices::Log(const std::string& line)
{
    // The line goes in as an argument and not as the format, so a percent sign in it prints as it
    // is.
    Printf("%s\n", line.c_str());
}

std::u16string CareerScreenServices::GetUIString(const char* key)
{
    return Wide(_globals.GetNewUIString(key).c_str());
}

std::u16string CareerScreenServices::CareerName(const Simulation::Careers::Career& career)
{
    BString2 text;
    UISimulatorSupport::MakeCareerNameString(career, text);
    return Wide(text);
}

std::u16string CareerScreenServices::JobName(const Simulation::Careers::Job& job, bool partTime)
{
    BString2 text;
    UISimulatorSupport::MakeJobNameString(job, partTime, text);
    return Wide(text);
}

std::u16string CareerScreenServices::JobSalary(const Simulation::Careers::Job& job, bool partTime)
{
    BString2 text;
    UISimulatorSupport::MakeJobSalaryString(job, partTime, text);
    return Wide(text);
}

std::u16string CareerScreenServices::JobHours(const Simulation::Careers::Job& job, bool partTime)
{
    BString2 text;
    UISimulatorSupport::MakeJobWorkingHoursString(job, partTime, text);
    return Wide(text);
}

// Unlike the other job texts this one passes the work days themselves, already picked for full or
// part time, together with the colour tag that marks them.
std::u16string CareerScreenServices::JobDays(const Simulation::Careers::Job& job, bool partTime)
{
    BString2 text;
    UISimulatorSupport::MakeJobWorkingDaysString(job.GetWorkDays(partTime), kWorkingDaysTag, &text);
    return Wide(text);
}

// Key 0 means no text and gives an empty string without a lookup.
std::u16string CareerScreenServices::TextOfKey(unsigned int key)
{
    return key != 0 ? Wide(_globals.GetNewUIString(static_cast<int>(key)).c_str()) : std::u16string();
}

unsigned int CareerScreenServices::CareerIcon(const Simulation::Careers::Career& career)
{
    return UISimulatorSupport::GetObjectIconFromGUID(career.GetWorkplaceGUID());
}

// A skill without a row, or whose row has icon 0, gets the blank shader, so the caller has a
// picture id to install either way.
unsigned int CareerScreenServices::SkillIcon(int skill)
{
    const Simulation::Skills::SkillData* row = Simulation::Skills::SkillManager::GetSkillQData(skill);
    return row && row->icon != 0 ? row->icon : UIObjectBase::get_blank_shader_id();
}

unsigned int CareerScreenServices::NeedIcon(unsigned int commodityKind)
{
    return NeedTable::GetSingleton().GetNeedShader(commodityKind);
}

unsigned int CareerScreenServices::SoundId(const char* name)
{
    return EResourceManager::CalcId(name);
}

// False for a null record, for a record without a reward manager and for a manager of another
// type, since the dynamic_cast then gives null. The reward number is narrowed to 16 bits, so only
// 0 to 65535 pass through unchanged.
bool CareerScreenServices::HasLifetimeReward(const Neighbor* record, int reward)
{
    const auto* rewards =
        record ? dynamic_cast<const Simulation::LifetimeRewardManager*>(record->GetLifetimeRewardManager()) : nullptr;
    return rewards && rewards->HasLifetimeReward(static_cast<unsigned short>(reward));
}

float CareerScreenServices::GetRewardCustomValue(int reward)
{
    return Simulation::PersonLifetimeRewardManager::GetRewardCustomValue(static_cast<unsigned short>(reward));
}

// Keeps only the pointer and takes no ownership: the object must outlive its use here, or be
// replaced by passing null before it is destroyed.
void SetCareerScreenServices(CareerScreenServices* services)
{
    sCareerServices = services ? services : &sGameCareerServices;
}

CareerScreenServices& GetCareerScreenServices()
{
    return *sCareerServices;
}

// The returned buffer comes from TavsVurMalloc and belongs to the caller. Empty text still yields
// a buffer, holding just the terminator.
unsigned short* NewCareerLocalized(const std::u16string& text, bool substitute)
{
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kLocalizedUnits * sizeof(unsigned short)));
    // One unit is held back for the zero: a text of 5000 units keeps 4095, and the terminator
    // lands at index 4095, the last one in the buffer.
    const std::size_t kept = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    for (std::size_t i = 0; i < kept; ++i)
        scratch[i] = text[i];
    scratch[kept] = 0;
    // Substitution works in place and may lengthen the text, which is why the scratch buffer has
    // the full size however short the input is.
    if (substitute)
        UIQDTarget::UIQDSubstitutionStrings(scratch, kLocalizedUnits, nullptr, nullptr);
    // Ends the text inside the buffer whatever the substitution wrote, so the counting loop below
    // cannot run past it.
    scratch[kLocalizedUnits - 1] = 0;
    std::size_t units = 0;
    while (scratch[units])
        ++units;
    // Sized after substitution, terminator included: a result of "abc" takes 4 units, or 8 bytes,
    // instead of the whole scratch buffer.
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((units + 1) * sizeof(unsigned short)));
    std::memcpy(answer, scratch, (units + 1) * sizeof(unsigned short));
    TavsVurFreeFunc(scratch);
    return answer;
}

} // namespace UI
