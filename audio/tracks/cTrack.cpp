/*
 * Interprets a sound event's program: each tick moves an optional register ramp one step, then
 * executes instructions until one sets a wake tick in the future. The program works through
 * numbered registers, and writing some of them acts at once, changing the volume, the pan, the
 * patch or the duck map. PlayPause prepares a track but leaves it paused, so Unpause is needed
 * before the runner ticks it. Stop fades a sounding track and then kills it, and a flow error
 * kills it immediately; a killed track can be played again.
 */
#include "audio/tracks/cTrack.h"

#include "audio/system/cIVNSndSys.h"
#include "audio/tracks/TrackInstruction.h"
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cSamplePatch.h"
#include "engine/core/EClock.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "foundation/text/Printf.h"

using namespace TrackInstruction;

// Written by cSoundCache::UpdateDuckingPriorities from the playing tracks, and compared with each
// track's own priority in CalculateCurrentVolume.
std::uint8_t cTrack::s_maxSfxDuckPri = 0;
std::uint8_t cTrack::s_maxMusicDuckPri = 0;
bool cTrack::s_superDuckEnabled = false;

namespace
{

// Register numbers count from 1, so register r is stored in mRegisters[r - 1].
constexpr int kVolume = 9;
constexpr int kPan = 10;
constexpr int kPatch = 11;
constexpr int kRampActive = 12;
constexpr int kKillAtRampEnd = 13;
constexpr int kRampRegister = 14;
constexpr int kRampTarget = 15;
constexpr int kRampStep = 16;
// Not kept in mRegisters: writing it sets this track's entry in the duck map, while reading it
// gives the highest priority of all entries.
constexpr int kDuckPriority = 17;

float SystemSeconds()
{
    return _sysclock.GetSec();
}

} // namespace

std::uint32_t TrackDataReader::ReadCommand()
{
    unsigned int size = program ? program->GetProgramSize() : 0;
    if (size == 0)
        return Encode(kEnd, 0, 0, 0);
    if (index < size)
        return *program->GetInstruction(index++);
    // Running off the end repeats the last word without moving the index: with three words and
    // index 3, word 2 is read again. A program that finishes with an end word thus keeps reading
    // it while the track fades out.
    return *program->GetInstruction(size - 1);
}

cTrack::cTrack(ERSoundEvent* event, const ERSoundTrackData* program) : mpEvent(event), mpProgram(program)
{
    // Held until the last line of the destructor, because the steps there still read the event.
    mpEvent->AddRef();
    mHitList = GetVHitList(0);
    mRegisters[kVolume - 1] = 1024;
    mRegisters[kPan - 1] = 512;
    // Without a patch in the first list the register stays empty, and the program has to choose a
    // patch before its first note.
    if (const SndEvtHitList* list = ListOf(mHitList); list && list->count > 0)
        mRegisters[kPatch - 1] = TrackReference::Patch(0, 0);
    mCurrent = StartPos();
    mSaved = mCurrent;
    mInstruction = mCurrent;
}

cTrack::~cTrack()
{
    OnEndPlaying();
    if (mpChannel)
        mpChannel->Shutdown();
    // The channel points at the patch, so it is deleted first.
    delete mpChannel;
    mpChannel = nullptr;
    delete mpPatch;
    mpPatch = nullptr;
    if (g_pHitMan)
    {
        // A playing track deleted by the cache's overflow rule must not stay
        // behind in the runner's lists.
        g_pHitMan->RemoveFromUpdateList(this);
        // Must follow the removal from the update list: a duck map change calls UpdateVolPan on
        // every track among the first 64 listed, and this one is half torn down.
        g_pHitMan->DuckMapSetSndobPri(this, 0);
        g_pHitMan->Cache()->onTrackDelete(this);
    }
    mpEvent->DelRef();
}

int cTrack::Now() const
{
    return g_pHitMan ? g_pHitMan->Now() : 0;
}

TrackDataReader cTrack::StartPos() const
{
    // A program handed to the constructor takes the place of the event's own.
    return TrackDataReader{mpProgram ? mpProgram : mpEvent->GetSoundTrackData(), 0};
}

unsigned int cTrack::GetMinRange() const
{
    return mpEvent->GetMinRange();
}

unsigned int cTrack::GetMaxRange() const
{
    return mpEvent->GetMaxRange();
}

int cTrack::GetControlGroup() const
{
    return static_cast<int>(mpEvent->GetControlGroup());
}

int cTrack::GetArgsType() const
{
    return static_cast<int>(mpEvent->GetArgumentType());
}

int cTrack::GetDuckPriority() const
{
    return static_cast<int>(mpEvent->GetDuckingPriority());
}

unsigned int cTrack::GetDuckFlags() const
{
    return mpEvent->GetDuckedGroups();
}

bool cTrack::SuperDucks() const
{
    // While such a track plays, ducked tracks fall silent instead of dropping to half volume.
    return mpEvent->GetSilenceWhenDucking() != 0;
}

void cTrack::ClearWorkRegisters()
{
    // Volume, pan and patch (9 to 11) survive. Clearing 12 to 16 also cancels a fade in progress,
    // so a track replayed during its fade is not killed by it.
    for (int r = 1; r <= 8; ++r)
        mRegisters[r - 1] = 0;
    for (int r = kRampActive; r <= kRampStep; ++r)
        mRegisters[r - 1] = 0;
}

void cTrack::PlayPause(int source, int volume, int pan, float startTime)
{
    mStartTime = startTime;
    // With the option flag set, playing a track that already plays does nothing. Otherwise a
    // paused track resumes, and a running one starts over from the top.
    if (mPlaying && mpEvent->GetOptionFlag())
        return;
    if (mPlaying && mPaused)
    {
        mPaused = 1;
        Unpause();
        return;
    }
    ClearWorkRegisters();
    mRegisters[kPan - 1] = pan;
    // Registers 1 to 3 are the program's arguments. They are written after the clearing above,
    // which would wipe them.
    mRegisters[0] = source;
    mRegisters[1] = volume;
    mRegisters[2] = pan;
    mPaused = 0;
    mRegisters[kVolume - 1] = volume;
    if (GetArgsType() == 1 || GetArgsType() == 2)
        mInstanceId = source;
    // The play chance can refuse the start here, before the program position and the wake tick are
    // set.
    if (!OnStartPlaying())
        return;
    if (!SetPatch(PatchOf(mRegisters[kPatch - 1]), startTime))
        return;
    UpdateVolPan();
    mCurrent = StartPos();
    mSaved = mCurrent;
    mWakeTick = Now();
    mPlaying = true;
    // With mPlaying already set, this also pauses the channel and keeps the track off the update
    // list until Unpause.
    Pause();
}

void cTrack::Pause()
{
    mPaused = 1;
    if (!mPlaying)
        return;
    if (mpChannel)
        mpChannel->Pause();
    if (g_pHitMan)
        g_pHitMan->RemoveFromUpdateList(this);
}

void cTrack::Unpause()
{
    mPaused = 0;
    if (!mPlaying)
        return;
    if (mpChannel)
        mpChannel->Unpause();
    // A wait cut short by the pause is not resumed: the program goes on at the next tick, however
    // long it still had to wait.
    mWakeTick = Now();
    if (g_pHitMan)
        g_pHitMan->AddToUpdateList(this);
}

void cTrack::Stop()
{
    if (!mPlaying)
        return;
    if (mpChannel && mpChannel->IsPlaying())
    {
        // Sets up a fade that HandleTimerCallback carries out. The step is positive here and gets
        // its sign there: from volume 1024 the register goes to 924, 824 and so on, reaching 0 on
        // the eleventh tick, when the track is killed.
        mRegisters[kRampTarget - 1] = 0;
        mRegisters[kRampRegister - 1] = kVolume;
        mRegisters[kRampStep - 1] = 100;
        mRegisters[kKillAtRampEnd - 1] = 1;
        mRegisters[kRampActive - 1] = 1;
        return;
    }
    Kill();
}

void cTrack::Kill()
{
    mPlaying = false;
    NoteOff();
    SetPatch(nullptr, SystemSeconds());
    mCurrent = StartPos();
    // Wake tick 0 means nothing is due, which also ends the instruction loop when a program's own
    // command led here.
    mWakeTick = 0;
    if (g_pHitMan)
    {
        // Off the list first, so the volume refresh that follows the duck map change skips this
        // track.
        g_pHitMan->RemoveFromUpdateList(this);
        g_pHitMan->DuckMapSetSndobPri(this, 0);
    }
    ClearWorkRegisters();
}

void cTrack::Activate()
{
    if (mpPatch && mpPatch->GetSnd())
        mpPatch->GetSnd()->Activate();
}

bool cTrack::SetPatch(const SndEvtHitPatch* patch, float startTime)
{
    // The old channel and patch go in every case, so a null patch leaves the track with nothing to
    // play.
    if (mpChannel)
    {
        mpChannel->NoteOff();
        delete mpChannel;
        mpChannel = nullptr;
    }
    delete mpPatch;
    mpPatch = nullptr;
    if (!patch)
        return true;
    mpPatch = new cSamplePatch(patch, startTime, mFlag);
    mpChannel = mpPatch->CreateChannel();
    UpdateVolPan();
    return true;
}

void cTrack::NoteOn()
{
    if (!mpChannel)
    {
        HandleTrackFlowError("Attempt to play note with no channel");
        return;
    }
    if (!mpPatch)
    {
        HandleTrackFlowError("Attempt to play note with no patch");
        return;
    }
    mpChannel->NoteOn();
    // Volume reaches only a sound the channel holds, and the channel may have taken its sound just
    // now.
    UpdateVolPan();
}

void cTrack::NoteOff()
{
    if (mpChannel)
        mpChannel->NoteOff();
}

int cTrack::CalculateCurrentVolume() const
{
    // Event volume 800 with register 512 gives 400; a group volume of 512 makes that 200, and
    // ducking 100, or 0 under super ducking. Group 0 is neither scaled nor ducked.
    int v = static_cast<int>(mpEvent->GetVolume()) * mRegisters[kVolume - 1] / 1024;
    int group = GetControlGroup();
    if (group != 0 && g_pHitMan)
        v = v * g_pHitMan->ControlGroup(group)->GetVolume() / 1024;
    // The comparison is strict, so the track with the highest priority does not duck itself.
    bool ducked =
        (group == 1 && GetDuckPriority() < s_maxSfxDuckPri) || (group == 2 && GetDuckPriority() < s_maxMusicDuckPri);
    if (ducked)
        return s_superDuckEnabled ? 0 : v / 2;
    return v;
}

void cTrack::UpdateVolPan()
{
    if (!mpChannel)
        return;
    mpChannel->SetVolume(CalculateCurrentVolume());
    mpChannel->SetPan(mRegisters[kPan - 1]);
}

bool cTrack::OnStartPlaying()
{
    unsigned int chance = mpEvent->GetPlayChance();
    // A chance of 30 plays on draws 0 to 29. Chances of 0 and of 100 or more are settled without a
    // draw, leaving the generator's sequence as it was.
    bool plays = chance >= 100 || (chance != 0 && cHitMan::SRand(100) < chance);
    if (!plays)
        return false;
    int priority = GetDuckPriority();
    // An event priority of 5 enters the duck map as 4; a priority of 1 or less enters nothing.
    if ((GetDuckFlags() & 1u) && priority > 1)
        SetRegister(kDuckPriority, priority - 1);
    return true;
}

bool cTrack::OnEndPlaying()
{
    if (GetDuckFlags() & 1u)
        SetRegister(kDuckPriority, 0);
    // True tells the end instruction to stop the track, false to start the program again.
    return !mpEvent->IsLooping();
}

void cTrack::SetCompareFlags(int x, int y)
{
    mEqual = x == y;
    mGreater = x > y;
    mLess = x < y;
}

int cTrack::RegisterVal(int r) const
{
    // A register number out of range reads as 1, and SetRegister ignores a write to it; neither
    // stops the program.
    if (r < 1 || r > kRegisters)
        return 1;
    if (r == kDuckPriority)
        return g_pHitMan ? g_pHitMan->DuckMapMaxPri() : 0;
    return mRegisters[r - 1];
}

bool cTrack::SetRegister(int r, int value)
{
    // Every write compares its value with 0, so a conditional jump can directly follow arithmetic:
    // a subtraction that gives -3 makes "jlt" jump.
    SetCompareFlags(value, 0);
    if (r < 1 || r > kRegisters)
        return true;
    switch (r)
    {
    case kVolume:
    case kPan:
        mRegisters[r - 1] = value;
        UpdateVolPan();
        return true;
    case kPatch:
    {
        const SndEvtHitPatch* patch = PatchOf(value);
        // 0 clears the patch. Any other value that names no patch is refused before the register
        // or the playing patch is touched.
        if (value != 0 && !patch)
            return false;
        mRegisters[r - 1] = value;
        if (!SetPatch(patch, mStartTime))
            return false;
        UpdateVolPan();
        return true;
    }
    case kRampActive:
        // A ramp can start only on a playing track; any nonzero value is stored as 1.
        mRegisters[r - 1] = mPlaying && value != 0 ? 1 : 0;
        return true;
    case kDuckPriority:
        if (g_pHitMan)
            g_pHitMan->DuckMapSetSndobPri(this, value);
        return true;
    default:
        mRegisters[r - 1] = value;
        return true;
    }
}

const SndEvtHitList* cTrack::ListOf(std::int32_t handle) const
{
    unsigned int count = mpEvent->GetHitListCount();
    // List handles count from 1, so handle 1 is the event's list 0 and handle 0 names none.
    if (handle < 1 || static_cast<unsigned int>(handle) > count)
        return nullptr;
    return &mpEvent->GetHitList(static_cast<unsigned int>(handle) - 1);
}

const SndEvtHitPatch* cTrack::PatchOf(std::int32_t handle) const
{
    // The upper half is a list handle and the lower half an index: 0x20003 is the fourth patch of
    // the event's second list. Smaller values are bare list handles, not patches.
    if (handle < 0x10000)
        return nullptr;
    const SndEvtHitList* list = ListOf(handle >> 16);
    auto index = static_cast<unsigned int>(handle & 0xFFFF);
    if (!list || index >= list->count)
        return nullptr;
    return &list->patches[index];
}

std::int32_t cTrack::GetVHitList(int i) const
{
    unsigned int count = mpEvent->GetHitListCount();
    if (count == 0)
        return 0;
    // Out-of-range numbers are clamped, not refused: with three lists, -2 gives the first and 7
    // the last.
    if (i < 0)
        i = 0;
    if (static_cast<unsigned int>(i) >= count)
        i = static_cast<int>(count - 1);
    // Lists past what a handle can name are out of a program's reach.
    if (static_cast<unsigned int>(i) >= TrackReference::kMaxLists)
        i = static_cast<int>(TrackReference::kMaxLists - 1);
    return TrackReference::List(static_cast<unsigned int>(i));
}

void cTrack::HandleTrackFlowError(const char* message)
{
    mpLastError = message;
    Printf("sound track %u: %s\n", mpEvent->GetResId(), message);
    // The track is dead when this returns, so a caller must leave its instruction without touching
    // the track's state further.
    Kill();
}

void cTrack::WaitTicks(int ticks)
{
    // A wait of 0 is due at once, so the program goes on within the same tick.
    mWakeTick = Now() + ticks;
}

int cTrack::ChoosePatchIndex(unsigned int count)
{
    auto pick = [count] { return g_pHitMan ? g_pHitMan->Random(static_cast<int>(count), 0) : 0; };
    int i = pick();
    if (count > 1)
    {
        // Avoids playing the same patch twice running, but gives up after four redraws, so a
        // repeat stays possible. The last index is shared by both instructions that choose
        // patches, whatever list it came from.
        for (int again = 0; again < 4 && i == mLastRandomIndex; ++again)
            i = pick();
        mLastRandomIndex = i;
    }
    return i;
}

void cTrack::SetReference(int r, std::int32_t handle)
{
    if (!SetRegister(r, handle))
    {
        HandleTrackFlowError("Could not set register");
        return;
    }
    // A handle is not a quantity, so "jlt" never jumps after a reference is set. The equal flag
    // stays and still shows a 0 handle, as when the event has no lists.
    mLess = false;
}

bool cTrack::DoCommand()
{
    // Kept before ReadCommand moves on, so that an instruction can return to its own start.
    mInstruction = mCurrent;
    Word w = Decode(mCurrent.ReadCommand());
    int a = w.a;
    int b = w.b;
    int c = w.c;
    auto set = [this](int r, int v) {
        if (!SetRegister(r, v))
            HandleTrackFlowError("Could not set register");
    };
    switch (w.opcode)
    {
    case kNoteOn:
        NoteOn();
        break;
    // The immediate is unsigned: 0xFFFF loads 65535, not -1.
    case kLoadImmediate:
    case kLoadImmediateToo:
        set(a, static_cast<int>(w.immediate));
        break;
    case kMove:
    case kMoveToo:
        set(a, RegisterVal(b));
        break;
    case kWait:
        WaitTicks(RegisterVal(a));
        break;
    case kWaitForNoteEnd:
        // Polls every second tick by stepping back onto itself. Once the note has ended, the next
        // instruction still waits these two ticks.
        WaitTicks(2);
        if (mpChannel && mpChannel->IsPlaying())
            mCurrent.index -= 1;
        break;
    case kEnd:
        if (OnEndPlaying())
        {
            // Must come before Stop: when nothing sounds, Stop kills the track and sets the wake
            // tick to 0, which a later wait would overwrite.
            WaitTicks(2);
            Stop();
        }
        else
        {
            // The restart takes no time of its own, so a looping program without a wait runs into
            // the limit on instructions per tick.
            mCurrent = StartPos();
            mSaved = mCurrent;
        }
        break;
    case kJump:
        Jump(w.immediate);
        break;
    case kTest:
        SetCompareFlags(RegisterVal(a), 0);
        break;
    // Sums, differences and products are formed unsigned so that they wrap; signed overflow would
    // be undefined.
    case kAdd:
        set(a,
            static_cast<int>(static_cast<std::uint32_t>(RegisterVal(a)) + static_cast<std::uint32_t>(RegisterVal(b))));
        break;
    case kSubtract:
        set(a,
            static_cast<int>(static_cast<std::uint32_t>(RegisterVal(a)) - static_cast<std::uint32_t>(RegisterVal(b))));
        break;
    case kDivide:
    {
        int x = RegisterVal(a);
        int y = RegisterVal(b);
        // Division by zero gives 0; the one overflowing quotient wraps.
        int q = y == 0 ? 0 : (y == -1 ? static_cast<int>(0u - static_cast<std::uint32_t>(x)) : x / y);
        set(a, q);
        break;
    }
    case kMultiply:
        set(a,
            static_cast<int>(static_cast<std::uint32_t>(RegisterVal(a)) * static_cast<std::uint32_t>(RegisterVal(b))));
        break;
    case kCompare:
        SetCompareFlags(RegisterVal(a), RegisterVal(b));
        break;
    // Register b holds the low bound and c the high one, which is never drawn.
    case kRandom:
        set(a, g_pHitMan ? g_pHitMan->Random(RegisterVal(c), RegisterVal(b)) : RegisterVal(b));
        break;
    case kRestore:
        mCurrent = mSaved;
        break;
    case kSave:
        // The position is already past this word, so a restore resumes at the instruction after
        // the save.
        mSaved = mCurrent;
        break;
    case kChoosePatch:
    {
        const SndEvtHitList* list = ListOf(mHitList);
        // With no list selected the instruction does nothing, while a list that is empty kills the
        // track.
        if (!list)
            break;
        if (list->count == 0)
        {
            HandleTrackFlowError("Attempt to choose from empty track list");
            break;
        }
        int i = ChoosePatchIndex(list->count);
        SetReference(a, TrackReference::Patch(static_cast<unsigned int>(mHitList - 1), static_cast<unsigned int>(i)));
        break;
    }
    case kJumpIfEqual:
        if (mEqual)
            Jump(w.immediate);
        break;
    case kJumpIfNotEqual:
        if (!mEqual)
            Jump(w.immediate);
        break;
    case kJumpIfGreater:
        if (mGreater && !mEqual)
            Jump(w.immediate);
        break;
    case kJumpIfLess:
        if (mLess && !mEqual)
            Jump(w.immediate);
        break;
    case kJumpIfGreaterOrEqual:
        if (mGreater || mEqual)
            Jump(w.immediate);
        break;
    case kJumpIfLessOrEqual:
        if (mLess || mEqual)
            Jump(w.immediate);
        break;
    case kSelectHitList:
    {
        std::int32_t handle = RegisterVal(a);
        // Only a value that names one of the event's lists selects it.
        if (!ListOf(handle))
        {
            HandleTrackFlowError("Undefined Hit List");
            break;
        }
        mHitList = handle;
        break;
    }
    case kSequenceGroup:
    {
        int g = RegisterVal(a);
        // Checked here because the group table ignores a bad number silently, while a program that
        // uses one is to be stopped.
        if (g > cHitMan::kLastGroup || g < cHitMan::kFirstGroup)
        {
            HandleTrackFlowError("Bad group pSndEvent");
            break;
        }
        ERSoundEvent* p = g_pHitMan->SequenceGroupTrackId(g);
        if (p && p != mpEvent && g_pHitMan->Cache()->IsInMemory(p))
        {
            cTrack* t = g_pHitMan->Cache()->GetTrackObject(p, true);
            if (t->RegisterVal(kVolume) == 0)
                t->Kill();
            else
            {
                // A volume ramp already under way keeps its own step and target. Otherwise the
                // other track's volume starts moving by 200 a tick, provided it is playing.
                if (!(t->RegisterVal(kRampActive) != 0 && t->RegisterVal(kRampRegister) == kVolume))
                {
                    t->SetRegister(kRampStep, 200);
                    t->SetRegister(kRampRegister, kVolume);
                    t->SetRegister(kRampActive, 1);
                }
                mCurrent = mInstruction;
                WaitTicks(2);
            }
        }
        g_pHitMan->SetSequenceGroupTrackId(g, mpEvent);
        break;
    }
    case kSourceData:
    {
        int value = 0;
        if (!g_pHitMan || !g_pHitMan->GetSourceDataField(RegisterVal(b), RegisterVal(c), &value))
        {
            HandleTrackFlowError("Illegal source parameter request");
            break;
        }
        set(a, value);
        break;
    }
    case kWaitUntilEqual:
        // Both registers are read again every second tick. While the program waits, a ramp can
        // still change one, or another track the duck priority.
        if (RegisterVal(a) != RegisterVal(b))
        {
            mCurrent.index -= 1;
            WaitTicks(2);
        }
        break;
    case kFirstHitList:
        SetReference(a, GetVHitList(0));
        break;
    case kHitListBySource:
    {
        int value = 0;
        // Register 1 holds the source that PlayPause was given; its field 0 picks the list,
        // clamped by GetVHitList.
        if (!g_pHitMan || !g_pHitMan->GetSourceDataField(RegisterVal(1), 0, &value))
        {
            HandleTrackFlowError("Illegal source parameter request");
            break;
        }
        SetReference(a, GetVHitList(value));
        break;
    }
    case kHitListByNumber:
        SetReference(a, GetVHitList(static_cast<int>(w.immediate)));
        break;
    case kRandomPatchOfRandomList:
    {
        unsigned int lists = mpEvent->GetHitListCount();
        if (lists == 0)
        {
            HandleTrackFlowError("Attempt to choose from empty pChosenHitList of sound lists");
            break;
        }
        // Draws a list and then a patch in it. The list chosen by "select" stays selected.
        std::int32_t handle = GetVHitList(g_pHitMan ? g_pHitMan->Random(static_cast<int>(lists), 0) : 0);
        const SndEvtHitList* list = ListOf(handle);
        if (!list || list->count == 0)
        {
            HandleTrackFlowError("Attempt to choose from empty sound pChosenHitList");
            break;
        }
        int i = ChoosePatchIndex(list->count);
        SetReference(a, TrackReference::Patch(static_cast<unsigned int>(handle - 1), static_cast<unsigned int>(i)));
        break;
    }
    case kHitListByRegister:
        SetReference(a, GetVHitList(RegisterVal(b)));
        break;
    // These opcodes do nothing but still count towards the limit per tick; an opcode without a
    // case kills the track.
    case 3:
    case 7:
    case 8:
    case 15:
    case 21:
    case 22:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 70:
    case 71:
    case 73:
    case 74:
    case 76:
    case 78:
    case 79:
    case 80:
    case 81:
    case 82:
    case 86:
    case 87:
        break;
    default:
        HandleTrackFlowError("Illegal Instruction");
        break;
    }
    return true;
}

void cTrack::HandleTimerCallback()
{
    if (!mPlaying || mPaused)
        return;
    if (mRegisters[kRampActive - 1] != 0)
    {
        int reg = mRegisters[kRampRegister - 1];
        int v = RegisterVal(reg);
        int target = mRegisters[kRampTarget - 1];
        // A reference, so a sign turned below stays in the register for the following ticks.
        int& step = mRegisters[kRampStep - 1];
        if (step == 0)
            mRegisters[kRampActive - 1] = 0;
        // Points the step at the target, whichever sign it was given. A ramp already at its target
        // oversteps, is clamped below and ends within this tick.
        if ((step > 0 && v >= target) || (step <= 0 && v < target))
            step = -step;
        int next = static_cast<int>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(step));
        if ((step > 0 && next > target) || (step < 0 && next < target))
        {
            next = target;
            mRegisters[kRampActive - 1] = 0;
        }
        SetRegister(reg, next);
        if (!mPlaying)
            return;
    }
    // Tested after the ramp, so the track dies in the same tick its fade reaches the target,
    // before any more of its program runs.
    if (mRegisters[kKillAtRampEnd - 1] != 0 && mRegisters[kRampActive - 1] == 0)
    {
        Kill();
        mRegisters[kKillAtRampEnd - 1] = 0;
        return;
    }
    int now = Now();
    if (now < 0)
    {
        HandleTrackFlowError("Timer wrapped around while at breakpoint");
        return;
    }
    int executed = 0;
    // Runs until an instruction sets a later wake tick or a kill sets it to 0. The count below
    // stops a program that does neither from hanging the tick.
    while (mWakeTick != 0 && static_cast<unsigned int>(now) >= static_cast<unsigned int>(mWakeTick))
    {
        if (mWakeTick < 0)
        {
            HandleTrackFlowError("Instruction time wrapped around while at breakpoint");
            return;
        }
        DoCommand();
        if (++executed > kInstructionsPerTick)
        {
            HandleTrackFlowError("Too many instructions executed without wait (infinite loop?)");
            return;
        }
    }
}
