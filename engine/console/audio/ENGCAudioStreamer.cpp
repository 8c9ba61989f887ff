/*
 * Streams ADPCM audio from a disc archive through a fixed table of slots, each with a ring buffer
 * that the voice plays and a staging buffer that the disc reads into. Allocate claims a slot and
 * issues the first read; DvdCallback moves the data into the ring and starts the voice; Update
 * follows the play position and has StreamData fetch the next half at each crossing. Free only
 * marks a stream, and Update then shuts it down, waiting for a read in flight. The table is module
 * state, guarded by switching interrupts off.
 */
#include "engine/console/audio/ENGCAudioStreamer.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioInterrupts.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/ax/AX.h"
#include "platform/mix/MIX.h"

#include <cstring>

ENGCAudioStreamer* gpStreamer = nullptr;

namespace
{

const char* const kArchive = "data/audiostr.arc";

// Module state, touched only with interrupts off.
ENGCAudioStreamer::Stream ENGCAudioStreamer_streams[ENGCAudioStreamer::kStreams];
std::int32_t next_stream_handle = 0;
ENgcAudioInterrupts sInterrupts;
// The static DVD callback reaches the object through this; while it is null, a late callback does
// nothing.
ENGCAudioStreamer* sStreamer = nullptr;

// The voice addresses ADPCM data in 4-bit units, so byte address 0x1000 becomes 0x2000.
std::uint64_t NibbleAddress(const void* pointer)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)) * 2;
}

bool IsLooping(const ENGCAudioStreamer::Stream& s)
{
    return s.info && (s.info->flags & NGCStreamInfo::kLoop) != 0;
}

} // namespace

ENGCAudioStreamer::ENGCAudioStreamer(bool surround) : mSurround(surround)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    sStreamer = this;
    // The slots are module state, so constructing a streamer resets them all; only one streamer
    // may exist at a time.
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        s = Stream{};
        s.buffer = static_cast<unsigned char*>(AudioHeap()->MallocAlignedWrapper(kBufferBytes, 32, 0, 0));
        s.staging = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(kBufferBytes, 32, 0, 0));
        s.voice = AXAcquireVoice(31, DropCallback, 0);
        if (s.voice)
            MIXInitChannel(s.voice, 0, -904, -904, -904, -904, 63, surround ? 63 : 127, 0);
    }
    next_stream_handle = 0;
}

ENGCAudioStreamer::~ENGCAudioStreamer()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    for (int i = kStreams - 1; i >= 0; --i)
    {
        Stream& s = ENGCAudioStreamer_streams[i];
        // The voice goes first, since it plays out of the ring buffer freed below.
        if (s.voice)
        {
            AXSetVoiceState(s.voice, AX_PB_STATE_STOP);
            MIXReleaseChannel(s.voice);
            AXFreeVoice(s.voice);
            s.voice = nullptr;
        }
        Free(s.handle);
        // The buffers go only once no read can land in them: closing the
        // file cancels a queued read and waits for one being carried out.
        if (s.file.hostHandle > 0)
            DVDClose(&s.file);
        s.flags = 0;
        s.state = kFree;
        FreeLoopStart(s);
        if (!ENgcEngine::IsResetting())
        {
            MainHeap()->Free(s.staging);
            AudioHeap()->Free(s.buffer);
            s.staging = nullptr;
            s.buffer = nullptr;
        }
    }
    if (sStreamer == this)
        sStreamer = nullptr;
}

// The slot lives on without a voice, which is why other code tests voice for null; Update then
// sees no movement and asks for no more data.
void ENGCAudioStreamer::DropCallback(AXVPB* voice)
{
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        if (s.voice == voice)
        {
            MIXReleaseChannel(voice);
            s.voice = nullptr;
        }
    }
}

ENGCAudioStreamer::Stream* ENGCAudioStreamer::Find(int handle)
{
    if (handle == -1)
        return nullptr;
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        // A free slot keeps its old handle, so the state has to be tested too.
        if (s.state != kFree && s.handle == handle)
            return &s;
    }
    return nullptr;
}

const ENGCAudioStreamer::Stream* ENGCAudioStreamer::FindStream(int handle) const
{
    return const_cast<ENGCAudioStreamer*>(this)->Find(handle);
}

ENGCAudioStreamer::Stream* ENGCAudioStreamer::GetFree()
{
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        if (s.state != kFree)
            continue;
        for (;;)
        {
            // Handles count upwards, skipping -1, which means no stream, and numbers still held by
            // a slot in use.
            std::int32_t handle = next_stream_handle++;
            if (next_stream_handle == -1)
                next_stream_handle = 0;
            if (handle != -1 && !Find(handle))
            {
                s.handle = handle;
                break;
            }
        }
        if (s.voice)
            MIXSetInput(s.voice, -904);
        s.state = kReserved;
        s.partners[0] = s.partners[1] = nullptr;
        return &s;
    }
    return nullptr;
}

void ENGCAudioStreamer::FreeLoopStart(Stream& s)
{
    if (s.loopStart)
    {
        MainHeap()->Free(s.loopStart);
        s.loopStart = nullptr;
    }
}

int ENGCAudioStreamer::Allocate(NGCStreamInfo* info, unsigned char volume, unsigned char pan)
{
    if (!info)
        return -1;
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = GetFree();
    if (!s || !s->buffer || !s->staging)
    {
        if (s)
            s->state = kFree;
        info->handle = -1;
        return -1;
    }
    // Only the pointer is kept, and later reads use it again, so the caller's info must outlive
    // the stream.
    s->info = info;
    s->volume = volume;
    s->pan = pan;
    s->span = mSurround ? 63 : 127;
    info->handle = s->handle;
    InitStream(*s);
    // InitStream reports a failed open or read by setting the slot back to free.
    if (s->state == kFree)
        info->handle = -1;
    return info->handle;
}

void ENGCAudioStreamer::InitStream(Stream& s)
{
    s.flags = static_cast<std::uint8_t>((s.flags | kFirstEndPending | kReadInFlight) & ~(kStopping | kCleanupDeferred));
    // The first half is requested below, so the next read is for the second half and starts
    // kHalfBytes into the data.
    s.fillToggle = 1;
    s.readPosition = kHalfBytes;
    s.dataLength = s.info->dataLength;
    std::uint32_t first = kHalfBytes;
    if (s.dataLength < kHalfBytes)
    {
        first = s.dataLength;
        std::memset(s.staging + first, 0, kHalfBytes - first);
    }
    else if (IsLooping(s) && s.dataLength % kBufferBytes != 0)
    {
        // A looping stream whose data does not fill whole buffers may end partway through a half;
        // a copy of its start lets StreamData fill the rest of that half without another read.
        s.loopStart = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(kLoopStartBytes, 32, 0, 0));
    }
    s.state = kReadingFirst;
    if (!DVDOpen(kArchive, &s.file) || !DVDReadAsyncPrio(&s.file, s.staging, static_cast<std::int32_t>(first),
                                                         static_cast<std::int32_t>(s.info->dataOffset), DvdCallback, 1))
    {
        Printf("audio: cannot read the stream %08x from %s\n", s.info->id, kArchive);
        if (s.file.hostHandle > 0)
            DVDClose(&s.file);
        FreeLoopStart(s);
        s.flags = 0;
        s.state = kFree;
    }
}

void ENGCAudioStreamer::DvdCallback(std::int32_t result, DVDFileInfo* file)
{
    if (!sStreamer)
        return;
    ENgcAudioInterruptsOff off(sInterrupts);
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        if (&s.file != file)
            continue;
        s.flags &= static_cast<std::uint8_t>(~kReadInFlight);
        // The stream was shut down while this read was under way; its data is dropped and the
        // postponed cleanup done now.
        if (s.flags & kCleanupDeferred)
        {
            sStreamer->CleanUp(s);
            return;
        }
        if (result < 0)
        {
            if (s.state == kPlaying && s.voice)
            {
                MIXSetFader(s.voice, -904);
                AXSetVoiceState(s.voice, AX_PB_STATE_STOP);
            }
            if (result != DVD_RESULT_CANCELED)
                Printf("audio: a read of the stream %08x failed\n", s.info ? s.info->id : 0u);
            sStreamer->CleanUp(s);
            s.partners[0] = s.partners[1] = nullptr;
            return;
        }
        // The first read starts the voice. Later ones copy into the ring: StreamData has flipped
        // fillToggle since issuing the read, so 0 now means the second half was read.
        if (s.state == kReadingFirst)
            sStreamer->ActivateStream(s);
        else if (s.state == kPlaying)
            sStreamer->LoadStream(s, s.fillToggle == 0);
        return;
    }
}

void ENGCAudioStreamer::LoadStream(Stream& s, bool secondHalf)
{
    std::uint32_t offset = secondHalf ? kHalfBytes : 0;
    // A whole half is copied even after a short read, which is why the rest is padded beforehand.
    std::memcpy(s.buffer + offset, s.staging + offset, kHalfBytes);
}

void ENGCAudioStreamer::ActivateStream(Stream& s)
{
    if (s.voice)
    {
        MIXSetFader(s.voice, -904);
        MIXSetPan(s.voice, s.pan);
        MIXSetSPan(s.voice, s.span);
        AXPBADDR addr;
        addr.loopFlag = 1;
        addr.format = AX_PB_FORMAT_ADPCM;
        // The voice loops over the whole buffer. The first two nibbles are the ADPCM frame's
        // header rather than samples, and the end address is that of the last nibble itself.
        addr.loopAddress = NibbleAddress(s.buffer) + 2;
        addr.endAddress = NibbleAddress(s.buffer + kBufferBytes) - 1;
        addr.currentAddress = addr.loopAddress;
        AXSetVoiceAddr(s.voice, addr);
        AXSetVoiceType(s.voice, AX_PB_TYPE_STREAM);
        AXPBADPCM adpcm;
        std::memcpy(adpcm.coefficients, s.info->coefficients, sizeof(adpcm.coefficients));
        adpcm.gain = s.info->gain;
        adpcm.predScale = s.info->predScale;
        adpcm.history1 = s.info->history1;
        adpcm.history2 = s.info->history2;
        AXSetVoiceAdpcm(s.voice, adpcm);
        AXSetVoiceSrcType(s.voice, 4);
        AXPBSRC src;
        // Source step per output sample in 16.16 fixed point: a 32000 Hz stream gives 32000 /
        // 32028.66 * 65536, cut to 65477.
        src.ratio = static_cast<std::uint32_t>(static_cast<float>(s.info->sampleRate) / 32028.66f * 65536.0f);
        AXSetVoiceSrc(s.voice, src);
    }
    s.flags &= static_cast<std::uint8_t>(~kPausedFlag);
    // One ring past the start: the first Update sees a wrap and asks for the
    // second half at once.
    s.lastPosition = NibbleAddress(s.buffer) + 2 + kBufferBytes;
    // Saved while staging still holds the start of the data; later reads overwrite it.
    if (s.loopStart)
        std::memcpy(s.loopStart, s.staging, kLoopStartBytes);
    LoadStream(s, false);
    StartStream(s);
}

void ENGCAudioStreamer::StartStream(Stream& s)
{
    if (s.voice)
    {
        if (!(s.flags & kPausedFlag))
            AXSetVoiceState(s.voice, AX_PB_STATE_RUN);
        MIXSetFader(s.voice, ConvertVolToDB(s.volume));
        MIXSetInput(s.voice, 0);
    }
    s.state = kPlaying;
}

void ENGCAudioStreamer::StreamData(Stream& s)
{
    unsigned char* destination = s.staging + (s.fillToggle ? kHalfBytes : 0);
    // A stream shorter than one half has a read position beyond its end from the start, and the
    // unsigned difference would wrap.
    std::uint32_t remaining = s.dataLength > s.readPosition ? s.dataLength - s.readPosition : 0;
    std::uint32_t readOffset = s.readPosition;
    std::uint32_t readLength = 0;
    if (remaining >= kHalfBytes)
    {
        readLength = kHalfBytes;
        s.readPosition += kHalfBytes;
    }
    else if (remaining > 0)
    {
        readLength = remaining;
        if (IsLooping(s))
        {
            std::uint32_t taken = 0;
            if (s.loopStart)
            {
                // The gap after the last bytes is filled from the saved start, as far as that
                // reaches, then with zeros.
                taken = kHalfBytes - remaining < kLoopStartBytes ? kHalfBytes - remaining : kLoopStartBytes;
                std::memcpy(destination + remaining, s.loopStart, taken);
            }
            std::memset(destination + remaining + taken, 0, kHalfBytes - remaining - taken);
            // The next read continues behind the bytes just copied, so they are not played twice.
            s.readPosition = taken;
        }
        else
        {
            std::memset(destination + remaining, 0, kHalfBytes - remaining);
            s.readPosition = s.dataLength;
        }
    }
    else
    {
        std::memset(destination, 0, kHalfBytes);
        // No read means no callback, so the silence goes into the ring directly; fillToggle is not
        // yet flipped, hence 1 is the second half here.
        LoadStream(s, s.fillToggle != 0);
        if (IsLooping(s))
        {
            s.readPosition = 0;
        }
        else if (s.flags & kFirstEndPending)
        {
            // The last data is just starting to play in the other half. The stream is therefore
            // let through this crossing and shut down at the next, when only silence is left.
            s.flags &= static_cast<std::uint8_t>(~kFirstEndPending);
        }
        else
        {
            ShutdownStream(s);
            return;
        }
    }
    if (readLength > 0)
    {
        s.flags |= kReadInFlight;
        if (!DVDReadAsyncPrio(&s.file, destination, static_cast<std::int32_t>(readLength),
                              static_cast<std::int32_t>(s.info->dataOffset + readOffset), DvdCallback, 1))
        {
            // Without clearing this, ShutdownStream would wait for a callback that will not come.
            s.flags &= static_cast<std::uint8_t>(~kReadInFlight);
            ShutdownStream(s);
            return;
        }
    }
    s.fillToggle ^= 1;
}

void ENGCAudioStreamer::ShutdownStream(Stream& s)
{
    if (s.state == kFree || (s.flags & kCleanupDeferred))
        return;
    if (s.voice)
    {
        MIXSetFader(s.voice, -904);
        AXSetVoiceState(s.voice, AX_PB_STATE_STOP);
    }
    // The drive may still be writing into staging, so the slot stays taken and DvdCallback
    // finishes the job.
    if (s.flags & kReadInFlight)
        s.flags |= kCleanupDeferred;
    else
        CleanUp(s);
}

// Voice and both buffers stay with the slot for its next stream; the file and the loop copy go.
void ENGCAudioStreamer::CleanUp(Stream& s)
{
    if (s.file.hostHandle > 0)
        DVDClose(&s.file);
    FreeLoopStart(s);
    s.state = kFree;
    s.flags &= static_cast<std::uint8_t>(~(kCleanupDeferred | kStopping));
}

// Only silences and marks the stream; the next Update shuts it down, so the handle stays active
// until then. A second call changes nothing and still returns true.
bool ENGCAudioStreamer::Free(int handle)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s)
        return false;
    if (!(s->flags & kStopping))
    {
        if (s->voice)
        {
            MIXSetFader(s->voice, -904);
            MIXSetInput(s->voice, -904);
        }
        FreeLoopStart(*s);
        s->flags |= kStopping;
    }
    return true;
}

bool ENGCAudioStreamer::IsActive(int handle)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    return Find(handle) != nullptr;
}

bool ENGCAudioStreamer::AnyIsActive()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    for (const Stream& s : ENGCAudioStreamer_streams)
    {
        if (s.state != kFree)
            return true;
    }
    return false;
}

void ENGCAudioStreamer::Pause(int handle)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s)
        return;
    if (s->voice)
    {
        AXSetVoiceState(s->voice, AX_PB_STATE_STOP);
        MIXSetFader(s->voice, -904);
    }
    s->flags |= kPausedFlag;
}

void ENGCAudioStreamer::Resume(int handle)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s)
        return;
    s->flags &= static_cast<std::uint8_t>(~kPausedFlag);
    // While the first read is still under way there is nothing to play; ActivateStream starts the
    // voice later.
    if (s->voice && s->state == kPlaying)
    {
        AXSetVoiceState(s->voice, AX_PB_STATE_RUN);
        MIXSetFader(s->voice, ConvertVolToDB(s->volume));
    }
}

void ENGCAudioStreamer::SetVolume(int handle, unsigned char volume)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s || (s->flags & kStopping))
        return;
    if (s->state == kReadingFirst)
    {
        // Only stored for now; StartStream applies it when the first data arrives.
        s->volume = volume;
    }
    else if (s->state == kPlaying)
    {
        s->volume = volume;
        if (s->voice)
            MIXSetFader(s->voice, ConvertVolToDB(volume));
    }
}

void ENGCAudioStreamer::SetPan(int handle, unsigned char pan)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s)
        return;
    s->pan = pan;
    if (s->voice)
        MIXSetPan(s->voice, pan);
}

void ENGCAudioStreamer::SetSpan(int handle, unsigned char span)
{
    ENgcAudioInterruptsOff off(sInterrupts);
    Stream* s = Find(handle);
    if (!s)
        return;
    s->span = span;
    if (s->voice && mSurround)
        MIXSetSPan(s->voice, span);
}

void ENGCAudioStreamer::Update()
{
    ENgcAudioInterruptsOff off(sInterrupts);
    for (Stream& s : ENGCAudioStreamer_streams)
    {
        if (s.state == kFree)
            continue;
        bool stopping = (s.flags & kStopping) != 0;
        // lastPosition is not updated while a read is in flight, so a crossing made meanwhile can
        // be noticed by a later call. Streams marked for stopping go on in any state but free.
        if (!stopping && (s.state != kPlaying || (s.flags & kPausedFlag) || (s.flags & kReadInFlight)))
            continue;
        std::uint64_t current = s.voice ? AXGetVoiceCurrentAddr(s.voice) : s.lastPosition;
        std::uint64_t middle = NibbleAddress(s.buffer) + kBufferBytes;
        // If the ring spans nibbles 0x2000 to 0x21FF, middle is 0x2100: going from 0x21F0 to
        // 0x2010 is a wrap into the first half, from 0x20F0 to 0x2110 a crossing into the second.
        // Either way the half just left can be refilled.
        bool wrapped = current < s.lastPosition;
        bool crossed = current >= middle && s.lastPosition < middle;
        s.lastPosition = current;
        if (stopping)
            ShutdownStream(s);
        else if (wrapped || crossed)
            StreamData(s);
    }
}
