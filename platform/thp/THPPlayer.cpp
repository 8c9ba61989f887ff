/*
 * Plays a THP movie as a pipeline of threads joined by queues. A reader fetches frames, a video
 * thread turns each into three tiled textures, and an audio thread decodes the same frame's sound
 * and then gives its buffer back to the reader. The retrace callback picks the current picture and
 * the audio callback mixes the decoded samples, both only in the PLAY state. One shared Player
 * holds all of it. Calls run init, open, set buffer, prepare, play, stop, close; textures return
 * to the decoder through THPPlayerDrawDone, so a caller that draws must keep calling it.
 */
#include "platform/thp/THPPlayer.h"

#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "platform/os/OS.h"
#include "platform/os/OSCache.h"
#include "platform/vi/VI.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace
{

// Retraces per second that the display timing assumes. A movie's frame rate divided by this is the
// share of a picture that falls due at each retrace.
constexpr double kRetraceRate = 60.0;

// Rounds up to a multiple of 32: 1 gives 32, 32 stays 32 and 33 gives 64. The sum is made in 64
// bits, but the result is cut to 32, so callers must pass sizes that fit.
std::uint32_t Round32(std::uint64_t n)
{
    return static_cast<std::uint32_t>((n + 31u) & ~std::uint64_t{31});
}

std::uint32_t Round64(std::uint64_t n)
{
    return static_cast<std::uint32_t>((n + 63u) & ~std::uint64_t{63});
}

// Reads a big-endian word byte by byte, so neither the host's byte order nor the pointer's
// alignment matters. The bytes 00 00 01 02 give 258.
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A queue between the player's threads. Closing lets a reader drain what is
// left and then get null (the end of the movie); cancelling gives null at
// once (a stop). Its lock is never held while the interrupt lock is taken,
// so the interrupt-time steps may use it.
template <typename T>
class Queue
{
public:
    // The queue stores bare pointers and owns nothing; the items live in the Player's arrays.
    // Pushing hands the item over, so the caller must not touch it afterwards.
    void Push(T* item)
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mItems.push_back(item);
        }
        // Notified after the lock is released, so a woken reader does not run straight into a held
        // lock. All waiters are woken because Pop and WaitReady may wait on the same queue.
        mChanged.notify_all();
    }
    // Blocks until there is an item, a close or a cancel. A null result therefore means that the
    // calling thread should end its loop.
    T* Pop()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mCancelled || !mItems.empty() || mClosed; });
        return TakeLocked();
    }
    // The form for the interrupt steps, which may not block. Null here can also mean that nothing
    // has been decoded yet; IsDrained tells that case from the end of the movie.
    T* TryPop()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return TakeLocked();
    }
    // Waits until an item is there or none will come; false after the time.
    bool WaitReady(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, limit, [&] { return mCancelled || !mItems.empty() || mClosed; });
    }
    // True once no further item can be taken: the queue was closed and emptied, or it was
    // cancelled. An empty queue that is still open is merely late.
    bool IsDrained()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mItems.empty() && (mClosed || mCancelled);
    }
    bool IsEmpty()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mItems.empty();
    }
    void Close()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mClosed = true;
        }
        mChanged.notify_all();
    }
    void Cancel()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mCancelled = true;
        }
        mChanged.notify_all();
    }
    // Drops the items and both flags. It must run while no thread uses the queue, which is why
    // Stop and Prepare call it with the threads joined or not yet started.
    void Reset()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mItems.clear();
        mClosed = false;
        mCancelled = false;
    }

private:
    // Needs mLock held. Cancelling is tested first, so items still queued at a stop stay where
    // they are until Reset clears them.
    T* TakeLocked()
    {
        if (mCancelled || mItems.empty())
            return nullptr;
        T* item = mItems.front();
        mItems.pop_front();
        return item;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<T*> mItems;
    bool mClosed = false;
    bool mCancelled = false;
};

// One compressed frame. A buffer is in one queue or in one thread's hands at a time, going from
// freeRead to readyRead, then to audioRead if there is sound, and back to freeRead.
struct ReadBuffer
{
    std::uint8_t* ptr = nullptr;
    std::uint32_t size = 0;
    std::int32_t frameNumber = 0;
};

// One decoded picture. It goes from freeTextures through the video thread to decodedTextures,
// becomes current, moves to used when replaced, and is freed again by THPPlayerDrawDone.
struct TextureSet
{
    std::uint8_t* y = nullptr;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
    std::int32_t frameNumber = -1;
};

struct AudioBuffer
{
    std::int16_t* samples = nullptr;
    // Counted in left and right pairs, not single values: pair i lies at samples[2 * i] and
    // samples[2 * i + 1].
    std::uint32_t validSamples = 0;
    std::int32_t frameNumber = 0;
};

constexpr std::uint32_t kThreadStackSize = 16 * 1024;

// The pictures are kept as the processor's 8-bit intensity textures, one a
// plane: the luma at the movie's size, each chroma plane at half of it.
std::uint64_t LumaBytes(const THPVideoInfo& video)
{
    return GXTexture::LevelSize(GX_TF_I8, video.xSize, video.ySize);
}

std::uint64_t ChromaBytes(const THPVideoInfo& video)
{
    return GXTexture::LevelSize(GX_TF_I8, video.xSize / 2, video.ySize / 2);
}

// Everything the player knows, shared by the caller, three threads and two interrupt callbacks.
// Fields without a lock or atomic are written while the threads are not running, or with
// interrupts disabled.
struct Player
{
    bool initialised = false;
    std::int32_t audioSystem = 0;
    std::atomic<bool> open{false};
    bool onMemory = false;
    bool buffersSet = false;
    DVDFileInfo file;
    std::uint32_t movieOffset = 0;
    std::uint32_t movieSize = 0;
    // Filled in by THPPlayerOpen and left alone while the movie is open, which lets the threads
    // and the interrupts read it without a lock.
    THPMovieInfo info;
    std::atomic<std::int32_t> state{THP_STATE_STOP};
    bool loop = false;
    // Indices into a frame's component list, or -1 for none. THPPlayerPrepare sets them before it
    // starts the threads; audioComponent also decides whether there is an audio thread at all.
    int audioComponent = -1;
    int videoComponent = -1;
    // Where the reader starts: the frame's number, its offset from the start of the movie and its
    // size in bytes.
    std::int32_t initialFrame = 0;
    std::uint32_t initialOffset = 0;
    std::uint32_t initialSize = 0;

    std::uint8_t* memory = nullptr;
    ReadBuffer read[THP_READ_BUFFERS];
    int readCount = 0;
    TextureSet textures[THP_TEXTURE_SETS];
    AudioBuffer audio[THP_AUDIO_BUFFERS];
    std::uint8_t* work = nullptr;

    // Each kind of buffer circulates between a free queue and a filled one. As the number of
    // buffers is fixed, a slow consumer empties the free queue and so holds the producer back.
    Queue<ReadBuffer> freeRead;
    Queue<ReadBuffer> readyRead;
    Queue<ReadBuffer> audioRead;
    Queue<TextureSet> freeTextures;
    Queue<TextureSet> decodedTextures;
    Queue<AudioBuffer> freeAudio;
    Queue<AudioBuffer> decodedAudio;

    // The display side: guarded by displayLock (taken inside the interrupt
    // lock by the retrace, alone by the drawing thread).
    std::mutex displayLock;
    // The picture on show; null before Prepare and after Stop. It is in no queue while it is here,
    // so the decoder cannot write over it.
    TextureSet* current = nullptr;
    // Pictures that have been replaced but that the graphics processor may still be reading.
    std::vector<TextureSet*> used;
    // Measured in pictures: at 1.0 or more the next picture is due.
    double timing = 0.0;

    // Sound side: touched only with interrupts disabled.
    AudioBuffer* playing = nullptr;
    std::uint64_t playPosition = 0; // 16.16 in samples of the playing buffer
    std::int32_t volume = 127;
    std::int32_t targetVolume = 127;
    bool soundPaused = false;
    AIDMACallback oldAudioCallback = nullptr;
    bool audioCallbackInstalled = false;
    VIRetraceCallback oldPostRetrace = nullptr;
    bool retraceInstalled = false;

    OSThread readThread;
    OSThread videoThread;
    OSThread audioThread;
    bool threadsRunning = false;
    std::atomic<std::uint32_t> decodedFrames{0};

    // The reader's disc command.
    std::mutex readLock;
    std::condition_variable readDone;
    bool readFinished = false;
    std::int32_t readResult = 0;
    // Set before the queues are cancelled. It ends the wait for a disc read and tells the reader
    // that the failed read comes from a stop and is no error.
    std::atomic<bool> stopping{false};
};

// The callbacks and thread entries get no player pointer, so they find it here. The local static
// makes the placement new run once, even if two threads arrive together.
Player& ActivePlayer()
{
    // Never destroyed: the retrace and audio interrupts may outlive main.
    alignas(Player) static unsigned char storage[sizeof(Player)];
    static Player* player = new (storage) Player;
    return *player;
}

std::atomic<bool> sManualTiming{false};
alignas(32) unsigned char sReadStack[kThreadStackSize];
alignas(32) unsigned char sVideoStack[kThreadStackSize];
alignas(32) unsigned char sAudioStack[kThreadStackSize];

// Leaving the PLAY state is enough to halt the display and sound steps, as both test for it. The
// threads and buffers remain until THPPlayerStop, which accepts the error state.
void Fail(Player& p, const char* what)
{
    OSReport("THP: %s\n", what);
    p.state.store(THP_STATE_ERROR);
}

// Runs when the disc command ends. The result is stored before the flag, both under readLock, so
// the waiting reader cannot see a finished read with an old result.
void ReadCallback(std::int32_t result, DVDFileInfo*)
{
    Player& p = ActivePlayer();
    {
        std::lock_guard<std::mutex> guard(p.readLock);
        p.readResult = result;
        p.readFinished = true;
    }
    p.readDone.notify_all();
}

// Reads `length` bytes at `offset` into the movie; false on a failed or
// cancelled read, or a stop that came while it waited.
bool ReadFromDisc(Player& p, std::uint8_t* into, std::uint32_t length, std::uint32_t offset)
{
    {
        // Cleared before the command is issued: the callback may come before the wait begins, and
        // clearing later would lose it.
        std::lock_guard<std::mutex> guard(p.readLock);
        p.readFinished = false;
    }
    if (!DVDReadAsyncPrio(&p.file, into, static_cast<std::int32_t>(length),
                          static_cast<std::int32_t>(p.movieOffset + offset), ReadCallback, 2))
        return false;
    std::unique_lock<std::mutex> lock(p.readLock);
    // A stop does not wait for a disc that may be out of the drive: the
    // close that follows cancels the queued command.
    p.readDone.wait(lock, [&] { return p.readFinished || p.stopping.load(); });
    // A negative result, which marks an error or a cancel, fails the same comparison as a short
    // read.
    return p.readFinished && p.readResult >= static_cast<std::int32_t>(length);
}

// The first stage. It waits for a free buffer, fills it with one frame and passes it on. Only the
// first size comes from Prepare; after that each frame's leading word gives the size of the next.
void* ReadThreadMain(void*)
{
    Player& p = ActivePlayer();
    const THPHeader& h = p.info.header;
    std::int32_t frame = p.initialFrame;
    std::uint32_t offset = p.initialOffset;
    std::uint32_t size = p.initialSize;
    for (;;)
    {
        ReadBuffer* buffer = p.freeRead.Pop();
        if (!buffer)
            break;
        // The size comes from movie data, so it is checked before anything is read into a buffer
        // of bufSize bytes. The sum is made in 64 bits: in 32 bits, 4294967000 + 1000 would wrap
        // to 704 and pass.
        if (size < 8 || size > h.bufSize ||
            std::uint64_t{offset} + size > std::uint64_t{h.movieDataOffsets} + h.movieDataSize)
        {
            Fail(p, "a frame's size does not fit the movie");
            break;
        }
        // With the whole movie in memory nothing is copied: the buffer just points at the frame,
        // and the queue still limits how far the reader runs ahead.
        if (p.onMemory)
            buffer->ptr = p.memory + (offset - h.movieDataOffsets);
        else if (!ReadFromDisc(p, buffer->ptr, size, offset))
        {
            if (!p.stopping.load())
                Fail(p, "a frame cannot be read from the disc");
            break;
        }
        buffer->size = size;
        buffer->frameNumber = frame;
        // Taken before the push. Afterwards the buffer belongs to the video thread and may soon
        // come back for reuse.
        std::uint32_t next = ReadU32(buffer->ptr);
        p.readyRead.Push(buffer);
        // With 100 frames, frame 99 is the last: a looping movie goes back to frame 0 and takes
        // its place and size from the header, so the last frame's size word is not used.
        if (++frame >= static_cast<std::int32_t>(h.numFrames))
        {
            if (!p.loop)
                break;
            frame = 0;
            offset = h.movieDataOffsets;
            size = h.firstFrameSize;
        }
        else
        {
            offset += size;
            size = next;
        }
    }
    // Closing, not cancelling, lets the video thread decode the frames already read. It then
    // closes its own outputs, and so the end travels down to the display and the sound.
    p.readyRead.Close();
    return nullptr;
}

// The middle stage. It needs a filled read buffer and a free texture set, and it blocks on the
// latter when pictures are not being returned by THPPlayerDrawDone.
void* VideoThreadMain(void*)
{
    Player& p = ActivePlayer();
    void* decoder = THPCreateVideoDecoder();
    // The decoder writes rows; the textures are tiled from them.
    const std::uint32_t width = p.info.video.xSize;
    const std::uint32_t height = p.info.video.ySize;
    // One full luma plane and two quarter-size chroma planes: 640 by 480 needs 307200 + 2 * 76800
    // = 460800 bytes. They are on the heap because the thread's stack is only 16 KiB.
    std::vector<std::uint8_t> linear(std::size_t{width} * height * 3 / 2);
    std::uint8_t* linearY = linear.data();
    std::uint8_t* linearU = linearY + std::size_t{width} * height;
    std::uint8_t* linearV = linearU + std::size_t{width / 2} * (height / 2);
    for (;;)
    {
        ReadBuffer* buffer = p.readyRead.Pop();
        if (!buffer)
            break;
        THPFrameView view;
        if (!decoder || !THPParseFrame(buffer->ptr, buffer->size, p.info.components, view))
        {
            Fail(p, "a frame's components do not fit in it");
            break;
        }
        // Null here means a cancel, not an error, so the loop ends without a report.
        TextureSet* set = p.freeTextures.Pop();
        if (!set)
            break;
        int v = p.videoComponent;
        if (!THPVideoDecode(decoder, view.data[v], view.size[v], width, height, linearY, linearU, linearV))
        {
            Fail(p, "a picture cannot be decoded");
            break;
        }
        GXTexture::Tile(GX_TF_I8, linearY, width, height, set->y);
        GXTexture::Tile(GX_TF_I8, linearU, width / 2, height / 2, set->u);
        GXTexture::Tile(GX_TF_I8, linearV, width / 2, height / 2, set->v);
        // The graphics processor reads main memory, not the data cache. Without these flushes it
        // could draw stale parts of an earlier picture, so they must precede the push.
        DCFlushRange(set->y, static_cast<std::uint32_t>(LumaBytes(p.info.video)));
        DCFlushRange(set->u, static_cast<std::uint32_t>(ChromaBytes(p.info.video)));
        DCFlushRange(set->v, static_cast<std::uint32_t>(ChromaBytes(p.info.video)));
        set->frameNumber = buffer->frameNumber;
        p.decodedFrames.fetch_add(1);
        p.decodedTextures.Push(set);
        // The sound of this frame is in the same buffer. It must not go back to the reader before
        // the audio thread is done with it, or the next read would overwrite it.
        if (p.audioComponent >= 0)
            p.audioRead.Push(buffer);
        else
            p.freeRead.Push(buffer);
    }
    THPDestroyVideoDecoder(decoder);
    // Reached on the movie's end, on a stop and on an error alike. It also releases a
    // THPPlayerPrepare that is still waiting for the first picture.
    p.decodedTextures.Close();
    p.audioRead.Close();
    return nullptr;
}

// The last stage and the last user of a read buffer. Should the decoded sound not be consumed, it
// waits for a free audio buffer while holding a read buffer, which in time stalls the reader too.
void* AudioThreadMain(void*)
{
    Player& p = ActivePlayer();
    for (;;)
    {
        ReadBuffer* buffer = p.audioRead.Pop();
        if (!buffer)
            break;
        AudioBuffer* out = p.freeAudio.Pop();
        if (!out)
            break;
        THPFrameView view;
        int samples = -1;
        if (THPParseFrame(buffer->ptr, buffer->size, p.info.components, view))
        {
            int a = p.audioComponent;
            samples = THPAudioDecode(view.data[a], view.size[a], p.info.audio.sndChannels, out->samples,
                                     p.info.header.audioMaxSamples);
        }
        // A damaged sound frame is silence; the pictures go on.
        out->validSamples = samples > 0 ? static_cast<std::uint32_t>(samples) : 0;
        out->frameNumber = buffer->frameNumber;
        p.decodedAudio.Push(out);
        p.freeRead.Push(buffer);
    }
    p.decodedAudio.Close();
    return nullptr;
}

// One retrace of display timing. Interrupts disabled.
void DisplayStep(Player& p)
{
    if (p.state.load() != THP_STATE_PLAY)
        return;
    std::lock_guard<std::mutex> guard(p.displayLock);
    p.timing += static_cast<double>(p.info.header.frameRate) / kRetraceRate;
    while (p.timing >= 1.0)
    {
        TextureSet* next = p.decodedTextures.TryPop();
        if (!next)
        {
            // Nothing to take and nothing to come: the movie has ended. The last picture stays
            // current and can still be drawn.
            if (p.decodedTextures.IsDrained() && p.state.load() == THP_STATE_PLAY)
                p.state.store(THP_STATE_PLAYED);
            // A late picture is shown as soon as it comes, not in a burst.
            p.timing = 1.0;
            return;
        }
        // The old picture may already be in a draw that has been sent but not run, so it is set
        // aside instead of being freed here.
        if (p.current)
            p.used.push_back(p.current);
        p.current = next;
        p.timing -= 1.0;
    }
}

// Calls the callback it replaced first, so that owner keeps its retraces. With manual timing the
// movie stands still here and advances through THPHostStepRetraces.
void PostRetrace(std::uint32_t count)
{
    Player& p = ActivePlayer();
    if (p.oldPostRetrace)
        p.oldPostRetrace(count);
    if (!sManualTiming.load())
        DisplayStep(p);
}

std::int16_t Saturate(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The audio interrupt: the previous owner first, then the movie's sound.
void AudioMix()
{
    Player& p = ActivePlayer();
    if (p.oldAudioCallback)
        p.oldAudioCallback();
    if (!p.open || p.audioComponent < 0 || p.state.load() != THP_STATE_PLAY)
        return;
    // Paused sound is still taken from the decoder, so that pictures and
    // sound stay together; it is only not heard.
    std::int16_t* frame = p.soundPaused ? nullptr : AIHostGetFrame();
    // The source samples to move per output sample, in 16.16 fixed point. A movie at the output
    // rate gives 65536, or 1.0; one at half the rate gives 32768, so the index runs 0, 0, 1, 1 and
    // each sample is heard twice.
    std::uint64_t step = (std::uint64_t{p.info.audio.sndFrequency} << 16) / AI_SAMPLE_RATE;
    std::uint32_t i = 0;
    while (i < AI_FRAME_SAMPLES)
    {
        if (!p.playing)
        {
            // With no sound decoded the rest of the frame keeps what the earlier owner wrote. The
            // position does not move, so the movie's sound resumes where it was.
            p.playing = p.decodedAudio.TryPop();
            if (!p.playing)
                return;
        }
        std::uint64_t index = p.playPosition >> 16;
        if (index >= p.playing->validSamples)
        {
            // Only the buffer's length is taken off, so the fraction carries over. Leaving a
            // buffer of 100 samples at 100.25 starts the next at 0.25, which avoids a jump at the
            // seam.
            p.playPosition -= std::uint64_t{p.playing->validSamples} << 16;
            p.freeAudio.Push(p.playing);
            p.playing = nullptr;
            continue;
        }
        if (frame)
        {
            for (int side = 0; side < 2; ++side)
            {
                std::int32_t sample = p.playing->samples[2 * index + static_cast<std::uint64_t>(side)];
                // Added to what the frame already holds, then limited, so a loud mix clips instead
                // of wrapping. Volume 127 leaves a sample as it is; at 64 a sample of 1000 adds
                // 503.
                frame[2 * i + static_cast<std::uint32_t>(side)] =
                    Saturate(frame[2 * i + static_cast<std::uint32_t>(side)] + sample * p.volume / 127);
            }
        }
        p.playPosition += step;
        ++i;
    }
}

bool StartThread(OSThread& thread, OSThreadFunc entry, unsigned char* stack, std::int32_t priority)
{
    // Stacks grow downwards, so the thread is given the end of its array. A new thread is created
    // suspended and runs from the resume.
    if (!OSCreateThread(&thread, entry, nullptr, stack + kThreadStackSize, kThreadStackSize, priority, 0))
        return false;
    OSResumeThread(&thread);
    return true;
}

// Ends the threads wherever they wait, then joins them. It does nothing if none are running. The
// queues stay cancelled until ResetQueues.
void StopThreads(Player& p)
{
    if (!p.threadsRunning)
        return;
    p.stopping.store(true);
    p.readDone.notify_all();
    // Every queue is cancelled, since a thread may be blocked on a free queue as well as on a
    // filled one; one left out could keep its reader waiting and the join would not return.
    p.freeRead.Cancel();
    p.readyRead.Cancel();
    p.audioRead.Cancel();
    p.freeTextures.Cancel();
    p.decodedTextures.Cancel();
    p.freeAudio.Cancel();
    p.decodedAudio.Cancel();
    OSJoinThread(&p.readThread, nullptr);
    OSJoinThread(&p.videoThread, nullptr);
    if (p.audioComponent >= 0)
        OSJoinThread(&p.audioThread, nullptr);
    p.threadsRunning = false;
}

void ResetQueues(Player& p)
{
    p.freeRead.Reset();
    p.readyRead.Reset();
    p.audioRead.Reset();
    p.freeTextures.Reset();
    p.decodedTextures.Reset();
    p.freeAudio.Reset();
    p.decodedAudio.Reset();
}

} // namespace

bool THPInit()
{
    return true;
}

// Hooks the movie's mixer into the audio interrupt. A second call returns true and changes
// nothing, not even the audio system.
bool THPPlayerInit(std::int32_t audioSystem)
{
    Player& p = ActivePlayer();
    if (p.initialised)
        return true;
    p.open = false;
    p.state.store(THP_STATE_STOP);
    if (!THPInit())
        return false;
    bool enabled = OSDisableInterrupts();
    p.audioSystem = audioSystem;
    p.playing = nullptr;
    p.playPosition = 0;
    p.oldAudioCallback = AIRegisterDMACallback(AudioMix);
    // A non-zero audio system relies on an owner that has already registered a callback. If there
    // is none, the hook is taken out again and the call fails.
    if (!p.oldAudioCallback && audioSystem != 0)
    {
        AIRegisterDMACallback(nullptr);
        OSRestoreInterrupts(enabled);
        return false;
    }
    p.audioCallbackInstalled = true;
    OSRestoreInterrupts(enabled);
    if (audioSystem == 0)
        AIInit(nullptr);
    p.initialised = true;
    return true;
}

// Gives the audio interrupt back to the callback found at init. With interrupts disabled, the
// mixer cannot run between the swap and the clearing of the saved pointer.
void THPPlayerQuit()
{
    Player& p = ActivePlayer();
    if (!p.initialised)
        return;
    bool enabled = OSDisableInterrupts();
    if (p.audioCallbackInstalled)
        AIRegisterDMACallback(p.oldAudioCallback);
    p.audioCallbackInstalled = false;
    p.oldAudioCallback = nullptr;
    OSRestoreInterrupts(enabled);
    p.initialised = false;
}

// Opens the file and reads the header and component table of a movie that may lie inside a larger
// file. A size of 0 means up to the file's end. Each failure after the open closes the file again.
bool THPPlayerOpen(const char* path, std::uint32_t offset, std::uint32_t size, bool onMemory)
{
    Player& p = ActivePlayer();
    if (!p.initialised || p.open || !path)
        return false;
    p.info = THPMovieInfo{};
    p.file = DVDFileInfo{};
    if (!DVDOpen(path, &p.file))
    {
        OSReport("THP: cannot open %s\n", path);
        return false;
    }
    std::uint32_t fileLength = p.file.length;
    std::uint32_t movieSize = size;
    // The offset is tested first, so the subtraction cannot go below zero. In a file of 1000 bytes
    // at offset 200, a size of 900 is refused, as 800 remain, and a size of 0 becomes 800.
    if (offset >= fileLength || (size != 0 && size > fileLength - offset))
    {
        OSReport("THP: the movie at %u (%u bytes) lies outside %s\n", offset, size, path);
        DVDClose(&p.file);
        return false;
    }
    if (movieSize == 0)
        movieSize = fileLength - offset;
    alignas(32) std::uint8_t block[THP_HEADER_BLOCK_SIZE] = {};
    std::uint32_t wanted = std::min<std::uint32_t>(THP_HEADER_BLOCK_SIZE, movieSize);
    THPReadError error;
    bool good = DVDReadPrio(&p.file, block, static_cast<std::int32_t>(wanted), static_cast<std::int32_t>(offset), 2) ==
                static_cast<std::int32_t>(wanted);
    if (!good)
        error.Set(EReadCode::kTruncated, 0, "movie: its header of %u bytes cannot be read", wanted);
    good = good && THPReadHeader(block, wanted, movieSize, p.info.header, error);
    if (good)
    {
        alignas(32) std::uint8_t table[THP_COMPONENT_BLOCK_MAX] = {};
        std::uint32_t at = p.info.header.compInfoDataOffsets;
        std::uint32_t length = std::min<std::uint32_t>(THP_COMPONENT_BLOCK_MAX, movieSize - at);
        good = DVDReadPrio(&p.file, table, static_cast<std::int32_t>(length), static_cast<std::int32_t>(offset + at),
                           2) == static_cast<std::int32_t>(length);
        if (!good)
            error.Set(EReadCode::kTruncated, at, "movie: its component table of %u bytes cannot be read", length);
        good = good && THPReadComponents(table, length, p.info, error);
    }
    if (!good)
    {
        OSReport("THP: %s at offset 0x%X\n", error.text, error.offset);
        DVDClose(&p.file);
        return false;
    }
    p.movieOffset = offset;
    p.movieSize = movieSize;
    p.onMemory = onMemory;
    p.state.store(THP_STATE_STOP);
    p.volume = 127;
    p.targetVolume = 127;
    p.buffersSet = false;
    // Set once all the rest is in place, since the audio interrupt tests it before it looks at the
    // movie.
    p.open = true;
    return true;
}

// Refuses unless the state is STOP, so a playing, paused, finished or failed movie must go through
// THPPlayerStop first, which ends the threads that use the file.
bool THPPlayerClose()
{
    Player& p = ActivePlayer();
    if (!p.open || p.state.load() != THP_STATE_STOP)
        return false;
    DVDClose(&p.file);
    p.open = false;
    p.buffersSet = false;
    return true;
}

// The total must match what THPPlayerSetBuffer hands out, piece by piece and with the same
// rounding. A change to one needs the same change in the other. Returns 0 with no movie open.
std::uint32_t THPPlayerCalcNeedMemory()
{
    Player& p = ActivePlayer();
    if (!p.open)
        return 0;
    const THPMovieInfo& m = p.info;
    std::uint64_t total = 0;
    if (p.onMemory)
        total += Round64(Round32(m.header.movieDataSize));
    else
        total += THP_READ_BUFFERS * std::uint64_t{Round64(Round32(m.header.bufSize))};
    total += THP_TEXTURE_SETS * (Round64(Round32(LumaBytes(m.video))) + 2ull * Round64(Round32(ChromaBytes(m.video))));
    if (m.hasAudio)
        total += THP_AUDIO_BUFFERS * std::uint64_t{Round64(Round32(4ull * m.header.audioMaxSamples))};
    total += THP_WORK_AREA;
    // The header's limits keep every movie far below 4 GiB.
    return static_cast<std::uint32_t>(total);
}

// Cuts the caller's memory into the player's buffers. The player does not own that memory, and the
// caller must keep it until the movie is stopped for good. The block has to hold
// THPPlayerCalcNeedMemory bytes; its length cannot be checked here.
bool THPPlayerSetBuffer(std::uint8_t* buffer)
{
    Player& p = ActivePlayer();
    if (!p.open || p.state.load() != THP_STATE_STOP || !buffer)
        return false;
    const THPMovieInfo& m = p.info;
    std::uint8_t* at = buffer;
    // Hands out the next piece and moves on by its rounded size: a piece of 130 bytes takes 192.
    // As each step is a multiple of 64, the pieces keep the alignment of the buffer's start.
    auto take = [&](std::uint64_t bytes) {
        std::uint8_t* piece = at;
        at += Round64(Round32(bytes));
        return piece;
    };
    if (p.onMemory)
    {
        p.memory = take(m.header.movieDataSize);
        p.readCount = THP_READ_BUFFERS;
        // These carry no memory of their own; the reader points each at a frame inside the loaded
        // movie.
        for (ReadBuffer& r : p.read)
            r = ReadBuffer{};
    }
    else
    {
        p.memory = nullptr;
        p.readCount = THP_READ_BUFFERS;
        for (ReadBuffer& r : p.read)
            r = ReadBuffer{take(m.header.bufSize), 0, 0};
    }
    for (TextureSet& t : p.textures)
    {
        t.y = take(LumaBytes(m.video));
        t.u = take(ChromaBytes(m.video));
        t.v = take(ChromaBytes(m.video));
        t.frameNumber = -1;
    }
    for (AudioBuffer& a : p.audio)
        a = AudioBuffer{m.hasAudio ? reinterpret_cast<std::int16_t*>(take(4ull * m.header.audioMaxSamples)) : nullptr,
                        0, 0};
    p.work = take(THP_WORK_AREA);
    p.buffersSet = true;
    return true;
}

// Chooses the start and the sound track, loads the movie if it is to stay in memory, refills the
// queues, starts the threads and waits for the first picture. It needs the STOP state and a set
// buffer, and works again after a stop without a new open.
bool THPPlayerPrepare(std::int32_t frame, std::int32_t playFlag, std::int32_t audioTrack)
{
    Player& p = ActivePlayer();
    if (!p.open || !p.buffersSet || p.state.load() != THP_STATE_STOP)
        return false;
    const THPHeader& h = p.info.header;
    if (frame < 0 || static_cast<std::uint32_t>(frame) >= h.numFrames)
        return false;
    if (frame == 0)
    {
        p.initialOffset = h.movieDataOffsets;
        p.initialSize = h.firstFrameSize;
    }
    else
    {
        // Without an offset table only frame 0 can be found, as the header itself gives its place
        // and size.
        if (h.offsetDataOffsets == 0)
            return false;
        alignas(32) std::uint8_t entries[8] = {};
        std::uint32_t count = static_cast<std::uint32_t>(frame) + 1 < h.numFrames ? 8 : 4;
        if (DVDReadPrio(
                &p.file, entries, static_cast<std::int32_t>(count),
                static_cast<std::int32_t>(p.movieOffset + h.offsetDataOffsets + 4u * static_cast<std::uint32_t>(frame)),
                2) < static_cast<std::int32_t>(count))
            return false;
        std::uint32_t at = ReadU32(entries);
        std::uint32_t end = count == 8 ? ReadU32(entries + 4) : h.movieDataSize;
        if (end <= at || end > h.movieDataSize)
            return false;
        p.initialOffset = h.movieDataOffsets + at;
        p.initialSize = end - at;
    }
    p.audioComponent = -1;
    p.videoComponent = -1;
    int track = 0;
    for (std::uint32_t i = 0; i < p.info.components.numComponents; ++i)
    {
        std::uint8_t kind = p.info.components.frameComp[i];
        if (kind == THP_VIDEO_COMP)
            p.videoComponent = static_cast<int>(i);
        else if (kind == THP_AUDIO_COMP && track++ == audioTrack)
            p.audioComponent = static_cast<int>(i);
    }
    // A movie with sound needs a valid track; for one without, the track number is ignored.
    if (p.info.hasAudio && (audioTrack < 0 || p.audioComponent < 0))
        return false;
    if (p.onMemory)
    {
        if (DVDReadPrio(&p.file, p.memory, static_cast<std::int32_t>(h.movieDataSize),
                        static_cast<std::int32_t>(p.movieOffset + h.movieDataOffsets),
                        2) < static_cast<std::int32_t>(h.movieDataSize))
            return false;
    }
    p.initialFrame = frame;
    p.loop = (playFlag & 1) != 0;
    // Must come before the pushes: it clears the closed and cancelled flags of an earlier run,
    // which would make the new threads end at once, and any old pointers, which would put a buffer
    // in circulation twice.
    ResetQueues(p);
    for (int i = 0; i < p.readCount; ++i)
        p.freeRead.Push(&p.read[i]);
    for (TextureSet& t : p.textures)
        p.freeTextures.Push(&t);
    for (AudioBuffer& a : p.audio)
        p.freeAudio.Push(&a);
    {
        std::lock_guard<std::mutex> guard(p.displayLock);
        p.current = nullptr;
        p.used.clear();
        p.timing = 0.0;
    }
    bool enabled = OSDisableInterrupts();
    p.playing = nullptr;
    p.playPosition = 0;
    OSRestoreInterrupts(enabled);
    p.decodedFrames.store(0);
    p.stopping.store(false);
    p.state.store(THP_STATE_STOP);

    // The reader is started last, so no frame moves until the stages after it exist.
    bool started = StartThread(p.videoThread, VideoThreadMain, sVideoStack, THP_VIDEO_PRIORITY);
    if (started && p.audioComponent >= 0)
        started = StartThread(p.audioThread, AudioThreadMain, sAudioStack, THP_AUDIO_PRIORITY);
    if (started)
        started = StartThread(p.readThread, ReadThreadMain, sReadStack, THP_READ_PRIORITY);
    p.threadsRunning = true;
    if (!started)
    {
        StopThreads(p);
        return false;
    }
    // The first picture is there before the movie counts as prepared.
    TextureSet* first = p.decodedTextures.Pop();
    if (!first || p.state.load() == THP_STATE_ERROR)
    {
        StopThreads(p);
        p.state.store(THP_STATE_STOP);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(p.displayLock);
        p.current = first;
    }
    p.state.store(THP_STATE_PREPARE);
    enabled = OSDisableInterrupts();
    // From now on retraces reach the player, but DisplayStep ignores them until the state is PLAY,
    // so the first picture stays.
    p.oldPostRetrace = VISetPostRetraceCallback(PostRetrace);
    p.retraceInstalled = true;
    OSRestoreInterrupts(enabled);
    return true;
}

// Starts a prepared movie or resumes a paused one; any other state is refused.
bool THPPlayerPlay()
{
    Player& p = ActivePlayer();
    std::int32_t state = p.state.load();
    if (!p.open || (state != THP_STATE_PREPARE && state != THP_STATE_PAUSE))
        return false;
    bool enabled = OSDisableInterrupts();
    {
        std::lock_guard<std::mutex> guard(p.displayLock);
        // Starts a full picture period, so the current picture is not cut short by a share left
        // from before a pause. At 30 frames a second the next one comes at the second retrace.
        p.timing = 0.0;
    }
    p.state.store(THP_STATE_PLAY);
    OSRestoreInterrupts(enabled);
    return true;
}

bool THPPlayerPause()
{
    Player& p = ActivePlayer();
    bool enabled = OSDisableInterrupts();
    // Tested and changed with interrupts disabled; otherwise a retrace in between could end the
    // movie and its PLAYED state would be overwritten with PAUSE.
    bool paused = p.open && p.state.load() == THP_STATE_PLAY;
    if (paused)
        p.state.store(THP_STATE_PAUSE);
    OSRestoreInterrupts(enabled);
    return paused;
}

// Returns the player to STOP from any other state, the error state included. The file and the
// buffers stay, so THPPlayerPrepare may follow directly.
void THPPlayerStop()
{
    Player& p = ActivePlayer();
    if (!p.open || p.state.load() == THP_STATE_STOP)
        return;
    bool enabled = OSDisableInterrupts();
    // The state changes and the callbacks let go of their buffers in one step with interrupts
    // disabled. The joins come after interrupts are restored, as they wait for other threads.
    p.state.store(THP_STATE_STOP);
    if (p.retraceInstalled)
        VISetPostRetraceCallback(p.oldPostRetrace);
    p.retraceInstalled = false;
    p.oldPostRetrace = nullptr;
    p.playing = nullptr;
    OSRestoreInterrupts(enabled);
    StopThreads(p);
    {
        std::lock_guard<std::mutex> guard(p.displayLock);
        p.current = nullptr;
        p.used.clear();
    }
    ResetQueues(p);
    p.volume = p.targetVolume;
}

// Draws the current picture as one rectangle and returns its frame number, or -1 if there is
// nothing to draw. It loads the planes as texture maps 0, 1 and 2 but sets no colour stages or
// vertex descriptor; the caller must have those ready.
std::int32_t THPPlayerDrawCurrentFrame(const GXRenderModeObj* mode, int x, int y, int w, int h)
{
    Player& p = ActivePlayer();
    if (!p.open || p.state.load() == THP_STATE_STOP || !mode)
        return -1;
    // Held to the end, so a retrace cannot replace the picture between the loading of its planes
    // and the reading of its number.
    std::lock_guard<std::mutex> guard(p.displayLock);
    if (!p.current)
        return -1;
    const THPVideoInfo& video = p.info.video;
    GXTexObj luma;
    GXTexObj chromaU;
    GXTexObj chromaV;
    GXInitTexObj(&luma, p.current->y, static_cast<std::uint16_t>(video.xSize), static_cast<std::uint16_t>(video.ySize),
                 GX_TF_I8, GX_CLAMP, GX_CLAMP, false);
    GXInitTexObj(&chromaU, p.current->u, static_cast<std::uint16_t>(video.xSize / 2),
                 static_cast<std::uint16_t>(video.ySize / 2), GX_TF_I8, GX_CLAMP, GX_CLAMP, false);
    GXInitTexObj(&chromaV, p.current->v, static_cast<std::uint16_t>(video.xSize / 2),
                 static_cast<std::uint16_t>(video.ySize / 2), GX_TF_I8, GX_CLAMP, GX_CLAMP, false);
    for (GXTexObj* plane : {&luma, &chromaU, &chromaV})
        GXInitTexObjLOD(plane, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, false, false, GX_ANISO_1);
    GXLoadTexObj(&luma, GX_TEXMAP0);
    GXLoadTexObj(&chromaU, static_cast<GXTexMapID>(1));
    GXLoadTexObj(&chromaV, static_cast<GXTexMapID>(2));

    // Pixel positions and whole-texture coordinates.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    // With no fraction bits, the coordinate 1 means the whole width or height of the texture,
    // whatever the movie's size.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_U16, 0);
    // Limits before narrowing: 40000 becomes 32767, where a plain cast would give -25536 and turn
    // the rectangle inside out.
    auto clampToShort = [](long value) { return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)); };
    const std::int16_t x0 = clampToShort(x);
    const std::int16_t y0 = clampToShort(y);
    const std::int16_t x1 = clampToShort(static_cast<long>(x) + w);
    const std::int16_t y1 = clampToShort(static_cast<long>(y) + h);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXWritePosition3s16(x0, y0, 0);
    GXWriteTexCoord2u16(0, 0);
    GXWritePosition3s16(x1, y0, 0);
    GXWriteTexCoord2u16(1, 0);
    GXWritePosition3s16(x1, y1, 0);
    GXWriteTexCoord2u16(1, 1);
    GXWritePosition3s16(x0, y1, 0);
    GXWriteTexCoord2u16(0, 1);
    GXEnd();
    return p.current->frameNumber % static_cast<std::int32_t>(p.info.header.numFrames);
}

// Returns replaced pictures to the decoder. Called regularly after drawing, it keeps the movie
// going; without it the free textures run out and the picture stops changing.
void THPPlayerDrawDone()
{
    Player& p = ActivePlayer();
    if (!p.initialised)
        return;
    std::vector<TextureSet*> done;
    {
        std::lock_guard<std::mutex> guard(p.displayLock);
        // The list is taken out under the lock and the wait for the processor is done without it,
        // so the retrace is not held up meanwhile.
        done.swap(p.used);
    }
    if (done.empty())
        return;
    // The processor reads a picture when it runs the draw, which may be
    // after this call: a picture goes back to the decoder only once the
    // processor has finished what was sent before.
    GXDrawDone();
    std::lock_guard<std::mutex> guard(p.displayLock);
    for (TextureSet* set : done)
        p.freeTextures.Push(set);
}

bool THPPlayerGetVideoInfo(THPVideoInfo* info)
{
    Player& p = ActivePlayer();
    if (!p.open || !info)
        return false;
    *info = p.info.video;
    return true;
}

// Also false for an open movie that has no sound; the caller's structure is then left untouched.
bool THPPlayerGetAudioInfo(THPAudioInfo* info)
{
    Player& p = ActivePlayer();
    if (!p.open || !info || !p.info.hasAudio)
        return false;
    *info = p.info.audio;
    return true;
}

std::int32_t THPPlayerGetState()
{
    return ActivePlayer().state.load();
}

// Silences the movie without stopping its sound stream. It returns the former setting so that a
// caller can put it back.
bool THPPlayerSetSoundPaused(bool paused)
{
    Player& p = ActivePlayer();
    bool enabled = OSDisableInterrupts();
    bool previous = p.soundPaused;
    p.soundPaused = paused;
    OSRestoreInterrupts(enabled);
    return previous;
}

void THPPlayerSetVolume(std::int32_t volume)
{
    Player& p = ActivePlayer();
    bool enabled = OSDisableInterrupts();
    // The mixer divides by 127, so this range keeps the movie's sound at or below its own level.
    // It also keeps the product small: at most 32768 * 127, well inside 32 bits.
    p.volume = std::clamp(volume, 0, 127);
    OSRestoreInterrupts(enabled);
}

void THPHostSetManualTiming(bool manual)
{
    sManualTiming.store(manual);
}

// Advances the display by a number of retraces without the real clock, for use with manual timing.
// Each step first waits for a picture that is about to fall due, so the result does not depend on
// how fast the decoder runs.
void THPHostStepRetraces(int count)
{
    Player& p = ActivePlayer();
    for (int i = 0; i < count; ++i)
    {
        if (p.state.load() == THP_STATE_PLAY)
        {
            bool due;
            {
                std::lock_guard<std::mutex> guard(p.displayLock);
                // The same sum as in DisplayStep, made in advance; the two must stay alike, or the
                // wait would miss the retraces that need a picture.
                due = p.timing + static_cast<double>(p.info.header.frameRate) / kRetraceRate >= 1.0;
            }
            // The decoders are waited for, not the clock; the limit only
            // keeps a movie that nobody draws (and so never decodes on)
            // from hanging its caller.
            if (due)
                p.decodedTextures.WaitReady(std::chrono::seconds(10));
        }
        bool enabled = OSDisableInterrupts();
        DisplayStep(p);
        OSRestoreInterrupts(enabled);
    }
}

// True when decoded sound is ready or the queue is closed or cancelled, false after ten seconds. A
// movie without sound puts nothing in this queue, so THPHostWaitForRetraceSound checks for that
// first.
bool THPHostWaitForSound()
{
    return ActivePlayer().decodedAudio.WaitReady(std::chrono::seconds(10));
}

bool THPHostWaitForRetraceSound()
{
    Player& p = ActivePlayer();
    bool enabled = OSDisableInterrupts();
    const bool mixing = p.open && p.audioComponent >= 0 && p.state.load() == THP_STATE_PLAY;
    OSRestoreInterrupts(enabled);
    // A decoded sound frame is at least one retrace long, so the one being
    // played and one more cover the next retrace's mix.
    return !mixing || THPHostWaitForSound();
}

// The number of the picture on show, or -1 if there is none. The lock keeps a retrace from
// replacing it between the test and the read.
std::int32_t THPHostGetCurrentFrame()
{
    Player& p = ActivePlayer();
    std::lock_guard<std::mutex> guard(p.displayLock);
    return p.current ? p.current->frameNumber : -1;
}

// Pictures decoded since the last Prepare. It counts those not yet shown and goes on rising when
// the movie loops.
std::uint32_t THPHostGetDecodedFrames()
{
    return ActivePlayer().decodedFrames.load();
}

// Puts display timing back on the real retrace; an open movie is not touched.
void THPHostReset()
{
    sManualTiming.store(false);
}
