// The sound resources: the first input byte picks the reader (sound event,
// sound-track program, social animation set, sample) or the track player;
// for a reader the rest is the resource as it lies in its archive.
//
// The track player's input after that byte is the stateful form (FuzzOps.h):
// the operations play, stop, pause, unpause, kill, tick the track clock a
// few ticks, set a control group's volume and run the cache's clean-up; the
// data is a 16-bit length, that many bytes of a sound event as archived, and
// then the program's words, which run on the event's hit lists.
#include "audio/tracks/cHitMan.h"
#include "audio/tracks/cTrack.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/resource/EResourceFormats.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

namespace
{

constexpr unsigned char kTrackPlayer = 4;

void RunTracks(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    const std::vector<std::uint8_t>& bytes = input.data;
    if (bytes.size() < 2)
        return;
    std::size_t eventLength = static_cast<std::size_t>(bytes[0] << 8 | bytes[1]);
    if (eventLength > bytes.size() - 2)
        eventLength = bytes.size() - 2;
    MemoryFile eventFile(
        std::vector<unsigned char>(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(eventLength)));
    auto* event = new ERSoundEvent;
    if (!event->Load(&eventFile, static_cast<unsigned int>(eventLength)))
    {
        event->SafeDelete();
        return;
    }
    // The program behind the data header its loader checks.
    const EResourceFormat& format = EFormats::kSoundTrackDatas;
    std::vector<unsigned char> program(EDataHeader::kHeaderSize + 4);
    EDataHeader::WriteHead(program.data(), format.maxVersion, format.magic, 0xFFFFFFFFu, 0);
    WriteU32BE(program.data() + EDataHeader::kHeaderSize, static_cast<std::uint32_t>(bytes.size() - 2 - eventLength));
    program.insert(program.end(), bytes.begin() + 2 + static_cast<long>(eventLength), bytes.end());
    MemoryFile programFile(program);
    auto* track = new ERSoundTrackData;
    track->Load(&programFile, static_cast<unsigned int>(program.size()));

    event->AddRef();
    {
        cHitMan runner;
        runner.Init();
        runner.RegisterSourceDataRequestHandler([](int source, int field, int* value) {
            *value = source ^ field;
            return field < 21;
        });
        auto* played = new cTrack(event, track);
        fuzzops::Ops ops(input.ops);
        while (!ops.Done())
        {
            switch (ops.Byte() % 8)
            {
            case 0:
                played->PlayPause(ops.Byte(), ops.U16() % 1025, ops.U16() % 1025, 0.0f);
                played->Unpause();
                break;
            case 1:
                played->Stop();
                break;
            case 2:
                played->Pause();
                break;
            case 3:
                played->Unpause();
                break;
            case 4:
                played->Kill();
                break;
            case 5:
            {
                // At most eight ticks an operation keeps the run bounded.
                const int ticks = ops.Byte() % 8 + 1;
                for (int i = 0; i < ticks; ++i)
                {
                    runner.TimerCallback();
                    if (!runner.IsListed(played) && played->IsPlaying() && !played->IsPaused())
                    {
                        std::fprintf(stderr, "a playing, unpaused track fell off the update list\n");
                        std::abort();
                    }
                }
                break;
            }
            case 6:
                runner.ControlGroup(ops.Byte() % 4)->SetVolume(ops.U16() % 1025);
                break;
            default:
                runner.Cache()->UpdateDuckingPriorities();
                runner.UpdateActiveTrackVolumes();
                break;
            }
            const int volume = played->CalculateCurrentVolume();
            if (volume < 0 || volume > 0xFFFF)
            {
                std::fprintf(stderr, "volume %d out of range\n", volume);
                std::abort();
            }
        }
        delete played;
    }
    event->DelRef();
    event->SafeDelete();
    track->SafeDelete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 5 == kTrackPlayer)
    {
        RunTracks(data + 1, size - 1);
        return 0;
    }
    MemoryFile file(std::vector<unsigned char>(data + 1, data + size));
    auto length = static_cast<unsigned int>(size - 1);
    EResource* resource = nullptr;
    switch (data[0] % 5)
    {
    case 0:
        resource = g_soundeventman.AllocateAndLoadResource(&file, length, 1);
        break;
    case 1:
        resource = g_soundtrackdataman.AllocateAndLoadResource(&file, length, 1);
        break;
    case 2:
        resource = g_socialanimationsetman.AllocateAndLoadResource(&file, length, 1);
        break;
    default:
        resource = _ngcAudioSampleMan.AllocateAndLoadResource(&file, length, 1);
        break;
    }
    if (resource)
        resource->SafeDelete();
    return 0;
}
