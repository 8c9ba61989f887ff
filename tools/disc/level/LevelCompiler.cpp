/*
 * Turns the text of a level into the bytes of its file and stream forms. CompileLevelText reads
 * one statement at a time, with MakeInstance, ReadOptions and ReadMidLot taking the longer ones,
 * and keeps what they build in local lists until the whole text has been read. It then checks the
 * counts, fills an ERLevel in a fixed order (instances, counts, list membership, mid-lot objects,
 * masks) and writes it twice into memory. Unique pointers own the objects until the level takes
 * them, so an error in the text frees what was built.
 */
#include "tools/disc/level/LevelCompiler.h"

#include "foundation/io/EMemoryStream.h"
#include "level/instances/EIStaticModel.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"
#include "tools/disc/LineReader.h"

#include <memory>
#include <vector>

namespace tavsdisc
{

namespace
{

// A placed instance with the options of its line, kept until there is a level to receive them. The
// pointer does not own: the instances list in CompileLevelText does, and later the level.
struct Placed
{
    EInstance* instance = nullptr;
    bool skydome = false;
    bool fade = false;
    bool raycast = false;
    bool listB = false;
    // Tells a given key of 0 from no key, since key is 0 in both cases.
    bool hasKey = false;
    unsigned int key = 0;
};

// A lone '-' gives id 0, so a line can leave a name out and keep its place: "level a - b -" sets
// the first and third ids and zeroes the others.
std::uint32_t IdOf(const std::string& name)
{
    return name == "-" ? 0 : ResourceId(name);
}

// Stops at the first word that is not a number, leaving the later values unset, so callers look at
// the values only after a true result.
bool ReadFloats(std::istringstream& words, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (!(words >> values[i]))
            return false;
    }
    return true;
}

// Reads the rest of the line, so it must run after MakeInstance has taken the statement's own
// words. Options may stand in any order, and a repeated update keeps the last key.
bool ReadOptions(LineReader& lines, Placed& placed, std::string& error)
{
    std::string word;
    while (lines.Words() >> word)
    {
        if (word == "fade")
            placed.fade = true;
        else if (word == "raycast")
            placed.raycast = true;
        else if (word == "listb")
            placed.listB = true;
        else if (word == "update")
        {
            if (!(lines.Words() >> placed.key))
                return lines.Fail(error, "update needs a key");
            placed.hasKey = true;
        }
        else
            return lines.Fail(error, "unknown option '" + word + "'");
    }
    return true;
}

// Builds the instance of a placing statement; null with the error set.
EInstance* MakeInstance(LineReader& lines, bool& skydome, std::string& error)
{
    const std::string& verb = lines.First();
    std::istringstream& words = lines.Words();
    skydome = verb == "skydome";
    if (verb == "skydome" || verb == "piece")
    {
        std::string model;
        int subModel = 0;
        float values[4];
        // The order of the tests matters: values[3] is read only once ReadFloats has filled it. A
        // radius of 0 is allowed, a negative one is not.
        if (!(words >> model >> subModel) || subModel < 0 || !ReadFloats(words, values, 4) || values[3] < 0.0f)
        {
            lines.Fail(error, verb + " needs MODEL SUBMODEL X Y Z RADIUS");
            return nullptr;
        }
        // Created only after every word has been accepted, so the error return above has nothing
        // to free. The caller takes ownership of the result.
        auto* piece = new EIStaticSubModel;
        piece->SetModelId(IdOf(model));
        piece->SetSubModelIndex(subModel);
        const EBoundSphere sphere(EVec3(values[0], values[1], values[2]), values[3]);
        piece->SetBoundSphere(sphere);
        EBound3 box;
        box.Compute(sphere);
        piece->SetBounds(box);
        if (skydome)
            piece->AddFlags(EInstance::kInstSkydome);
        return piece;
    }
    if (verb == "model")
    {
        std::string model;
        float values[3];
        if (!(words >> model) || !ReadFloats(words, values, 3))
        {
            lines.Fail(error, "model needs MODEL X Y Z");
            return nullptr;
        }
        auto* placed = new EIStaticModel;
        placed->SetModelId(IdOf(model));
        EMat4 matrix;
        matrix.Translate(EVec3(values[0], values[1], values[2]));
        placed->SetDrawMatrix(matrix);
        // The bounds the game gives the model before it has it, as reading
        // the stream form sets them again.
        placed->SetupBounds();
        return placed;
    }
    // A light.
    std::string kind;
    float colour[4];
    if (!(words >> kind) || !ReadFloats(words, colour, 4))
    {
        lines.Fail(error, "light needs KIND R G B INTENSITY");
        return nullptr;
    }
    EILight* light = nullptr;
    if (kind == "ambient")
        light = new EIAmbLight;
    else if (kind == "directional")
    {
        float direction[3];
        if (!ReadFloats(words, direction, 3))
        {
            lines.Fail(error, "a directional light needs DX DY DZ");
            return nullptr;
        }
        auto* directional = new EIDirLight;
        directional->SetDir(EVec3(direction[0], direction[1], direction[2]));
        light = directional;
    }
    else if (kind == "point")
    {
        float values[5];
        if (!ReadFloats(words, values, 5) || values[4] < 0.0f)
        {
            lines.Fail(error, "a point light needs X Y Z START END");
            return nullptr;
        }
        auto* point = new EIPointLight;
        point->SetFalloff(values[3], values[4], true);
        point->SetPosition(EVec3(values[0], values[1], values[2]));
        light = point;
    }
    else
    {
        lines.Fail(error, "unknown light kind '" + kind + "'");
        return nullptr;
    }
    // The part all kinds share. Setup comes last, when direction or falloff, position, colour and
    // intensity are in place.
    light->SetColor(EVec3(colour[0], colour[1], colour[2]));
    light->SetIntensity(colour[3]);
    light->Setup();
    return light;
}

bool ReadMidLot(LineReader& lines, MidLotObject& object, std::string& error)
{
    float values[9];
    if (!ReadFloats(lines.Words(), values, 9))
        return lines.Fail(error, "midlot needs X Y Z RX RY RZ SX SY SZ");
    object.m_position = EVec3(values[0], values[1], values[2]);
    object.m_rotation = EVec3(values[3], values[4], values[5]);
    object.m_scale = EVec3(values[6], values[7], values[8]);
    unsigned int priority = 0;
    unsigned int type = 0;
    std::string word;
    while (lines.Words() >> word)
    {
        std::string name;
        // A known word whose value is missing or out of range fails its own condition and falls
        // through to the last branch, so one message covers both cases.
        if ((word == "character" || word == "animation") && lines.Words() >> name)
            (word == "character" ? object.m_characterId : object.m_animationId) = IdOf(name);
        else if (word == "radius" && lines.Words() >> object.m_streamingRadius)
            continue;
        else if (word == "extra" && lines.Words() >> object.m_extra)
            continue;
        else if (word == "priority" && lines.Words() >> priority && priority < 256)
            continue;
        else if (word == "type" && lines.Words() >> type && type < 32)
            continue;
        else
            return lines.Fail(error, "midlot option '" + word + "' is unknown or lacks its value");
    }
    // Both share one number: type keeps the low five bits, hence its limit of 32, and priority
    // sits above them. Priority 3 with type 2 gives 3 * 32 + 2 = 98. Without the options both are
    // 0.
    object.SetStreamingPriorityAndType(priority << 5 | type);
    object.SetNbProgressionLevel(0);
    return true;
}

} // namespace

bool CompileLevelText(const std::string& text, LevelImage& image, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFromHash);
    std::vector<std::unique_ptr<MidLotObject>> midLots;
    std::vector<std::unique_ptr<BitArray2D>> masks;
    std::vector<std::unique_ptr<EInstance>> instances;
    std::vector<Placed> placed;
    unsigned int fileVersion = LevelLayout::kWrittenFileVersion;
    int specials = 0;
    int maskRows = 0;
    while (lines.Next())
    {
        const std::string& verb = lines.First();
        // An open mask admits only row lines until its rows are complete, so masks.back() is the
        // mask being filled.
        if (maskRows > 0 && verb != "row")
            return lines.Fail(error, "the mask above needs " + std::to_string(maskRows) + " more rows");
        if (verb == "file-version")
        {
            if (!(lines.Words() >> fileVersion))
                return lines.Fail(error, "file-version needs a number");
        }
        else if (verb == "special")
        {
            if (!(lines.Words() >> specials) || specials < 0)
                return lines.Fail(error, "special needs a count");
        }
        else if (verb == "skydome" || verb == "piece" || verb == "model" || verb == "light")
        {
            if (verb == "light")
                image.lightLines.push_back(lines.Number());
            Placed entry;
            entry.instance = MakeInstance(lines, entry.skydome, error);
            if (!entry.instance)
                return false;
            instances.emplace_back(entry.instance);
            // Ids run from 1 in line order, since the list has already grown; moving the skydomes
            // to the front later does not change them.
            entry.instance->SetInstanceId(static_cast<unsigned int>(instances.size()));
            if (!ReadOptions(lines, entry, error))
                return false;
            placed.push_back(entry);
        }
        else if (verb == "midlot")
        {
            midLots.push_back(std::make_unique<MidLotObject>());
            if (!ReadMidLot(lines, *midLots.back(), error))
                return false;
        }
        else if (verb == "level")
        {
            if (midLots.empty())
                return lines.Fail(error, "level belongs to a midlot above it");
            std::string names[4];
            if (!(lines.Words() >> names[0] >> names[1] >> names[2] >> names[3]))
                return lines.Fail(error, "level needs LOW HIGH LOWSET HIGHSET");
            MidLotObject& object = *midLots.back();
            // SetIds takes no level number, so the new level is made current for the call. At the
            // third level line the count is 2: it becomes 3, index 2 is filled, and level 0 is
            // current again.
            const unsigned int level = object.GetNbProgressionLevel();
            object.SetNbProgressionLevel(level + 1);
            object.SetCurrentProgressionLevel(level);
            object.SetIds(IdOf(names[0]), IdOf(names[1]), IdOf(names[2]), IdOf(names[3]));
            object.SetCurrentProgressionLevel(0);
        }
        else if (verb == "mask")
        {
            if (masks.size() == LevelLayout::kMaskCount)
                return lines.Fail(error, "a level holds " + std::to_string(LevelLayout::kMaskCount) + " masks");
            int values[4];
            for (int& value : values)
            {
                // Kept within 0 to 255 because the calls below cast each value to unsigned char,
                // which would wrap 256 to 0.
                if (!(lines.Words() >> value) || value < 0 || value > 255)
                    return lines.Fail(error, "mask needs XOFFSET YOFFSET XSIZE YSIZE, each 0 to 255");
            }
            auto mask = std::make_unique<BitArray2D>();
            mask->ResizeSize(static_cast<unsigned char>(values[2]), static_cast<unsigned char>(values[3]));
            mask->SetOffsets(static_cast<unsigned char>(values[0]), static_cast<unsigned char>(values[1]));
            maskRows = values[3];
            masks.push_back(std::move(mask));
        }
        else if (verb == "row")
        {
            if (maskRows == 0)
                return lines.Fail(error, "row belongs to a mask above it");
            BitArray2D& mask = *masks.back();
            std::string bits;
            if (!(lines.Words() >> bits) || bits.size() != mask.GetXExtent() ||
                bits.find_first_not_of("01") != std::string::npos)
                return lines.Fail(error, "row needs " + std::to_string(mask.GetXExtent()) + " bits of 0 and 1");
            // Rows fill from y 0 upwards: with an extent of 4 and 4 rows owed, the first goes to 4
            // - 4 = 0, the next to 4 - 3 = 1.
            const unsigned int y = mask.GetYExtent() - static_cast<unsigned int>(maskRows);
            for (std::size_t x = 0; x < bits.size(); ++x)
                mask.Set(static_cast<unsigned int>(x), y, bits[x] == '1');
            --maskRows;
        }
        else
            return lines.Fail(error, "unknown statement '" + verb + "'");
    }
    if (maskRows > 0)
        return lines.Fail(error, "the last mask needs " + std::to_string(maskRows) + " more rows");
    // Checked after the loop, so the last file-version line decides. Other versions are refused
    // because the write calls below take no version.
    if (fileVersion != LevelLayout::kWrittenFileVersion)
    {
        error = "the writer makes file version " + std::to_string(LevelLayout::kWrittenFileVersion) + " only";
        return false;
    }

    if (placed.size() > static_cast<std::size_t>(LevelLayout::kMaxInstances))
    {
        error = std::to_string(placed.size()) + " instances, at most " + std::to_string(LevelLayout::kMaxInstances);
        return false;
    }
    auto level = std::make_unique<ERLevel>();
    int skydomes = 0;
    // Pass 0 appends the skydomes and pass 1 the rest, each in line order. A piece, a skydome and
    // a light become skydome, piece, light, while their ids stay 2, 1 and 3.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (Placed& entry : placed)
        {
            if (entry.skydome != (pass == 0))
                continue;
            skydomes += entry.skydome ? 1 : 0;
            level->AppendInstance(entry.instance);
        }
    }
    // The level has them all now.
    for (std::unique_ptr<EInstance>& instance : instances)
        instance.release();
    // The special instances sit right behind the skydomes, so both counts together must fit: 2
    // skydomes and 3 specials need at least 5 instances.
    if (skydomes + specials > level->GetNumInstances())
    {
        error = std::to_string(specials) + " special instances after " + std::to_string(skydomes) + " skydomes, in " +
                std::to_string(level->GetNumInstances()) + " instances";
        return false;
    }
    level->SetNumSkydomes(skydomes);
    level->SetNumSpecialInstances(specials);
    for (Placed& entry : placed)
    {
        // Each add runs only when its option is set, and a success moves on to the next one, so an
        // instance can join all three lists. The first refused add ends the compile.
        if ((entry.fade && !level->AddFadeInstance(entry.instance)) ||
            (entry.raycast && !level->AddRaycastInstance(entry.instance)) ||
            (entry.listB && !level->AddLegacyInstanceB(entry.instance)))
        {
            error = "a list of the level is full";
            return false;
        }
        if (entry.hasKey)
            level->SetUpdateEntry(entry.key, entry.instance);
    }
    // release gives up the list's ownership as the level takes the object; keeping it as well
    // would free the object twice.
    for (std::unique_ptr<MidLotObject>& object : midLots)
        level->AddMidLotObject(object.release());
    for (std::size_t i = 0; i < masks.size(); ++i)
        level->SetMask(static_cast<int>(i), masks[i].release());

    // Both forms are finished in memory and tested for errors before either is copied, so a failed
    // write leaves the bytes of image as they were.
    EMemoryWriteStream file;
    ERLevel::WriteLevelFile(file, *level);
    EMemoryWriteStream stream;
    ERLevel::WriteLevelStream(stream, *level);
    if (file.HasError() || stream.HasError())
    {
        error = "the level could not be written";
        return false;
    }
    image.fileForm.resize(static_cast<std::size_t>(file.GetPosition()));
    for (int i = 0; i < file.GetPosition(); ++i)
        image.fileForm[static_cast<std::size_t>(i)] = file[i];
    image.streamForm.resize(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        image.streamForm[static_cast<std::size_t>(i)] = stream[i];
    return true;
}

} // namespace tavsdisc
