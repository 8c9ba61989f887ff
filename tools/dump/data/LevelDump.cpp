/*
 * Reads a level from bytes that may be in either of two forms, a file or a stream, and prints the
 * level that results. DescribeLevel tries the file form first and the stream form second, and
 * accepts one only if it uses up all the bytes. Describe then prints the whole object, naming
 * instances by their index in the instance array so that the lists can be matched with it. Nothing
 * is added to out unless a form is accepted.
 */
#include "tools/dump/data/LevelDump.h"

#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EMemoryStream.h"
#include "level/instances/EIStaticModel.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"

#include <cstdarg>
#include <cstdio>

namespace leveldump
{

namespace
{

// Holds at most 511 characters a call and cuts the rest, so text of unbounded length, such as a
// mask row, is appended to out directly.
void Add(std::string& out, const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    out += line;
}

// Callers pass the result's c_str() straight to Add; the temporary string lives until that call
// has finished, so the pointer must not be kept longer.
std::string Vec(const EVec3& v)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// The instance's place in the instance array, or its type when it is not
// there.
std::string Name(const ERLevel& level, const EInstance* instance)
{
    if (!instance)
        return "null";
    // Matches by address, not by instance id, and takes the first index found. Each name costs a
    // pass over the array.
    for (int i = 0; i < level.GetNumInstances(); ++i)
    {
        if (level.GetInstance(i) == instance)
            return "#" + std::to_string(i);
    }
    return std::string("a ") + instance->GetTypeName() + " outside the instance array";
}

// Prints the part common to all instances, then what the type adds. The branches leave the line
// open and the last statement ends it, so a type with no branch still gets a complete line.
void DescribeInstance(std::string& out, EInstance& instance)
{
    Add(out, "%s id %u flags 0x%08X bounds %s to %s", instance.GetTypeName(), instance.GetInstanceId(),
        instance.GetFlags(), Vec(instance.GetBounds().min).c_str(), Vec(instance.GetBounds().max).c_str());
    if (auto* piece = instance.AsStaticSubModel())
    {
        const EBoundSphere& sphere = piece->GetStoredBoundSphere();
        Add(out, "\n      model %08X sub-model %d sphere %s radius %g", piece->GetModelId(), piece->GetSubModelId(),
            Vec(sphere.centre).c_str(), static_cast<double>(sphere.radius));
    }
    else if (EStorable::IsDerivedFrom(&instance, &EIStaticModel::m_typeInfo))
    {
        // The cast is valid because the type test just before has shown the instance to be an
        // EIStaticModel or derived from it. Row 3 of the draw matrix is the translation, printed
        // as the model's place.
        auto& model = static_cast<EIStaticModel&>(instance);
        Add(out, "\n      model %08X at %s", model.GetModelId(), Vec(model.GetDrawMatrix().GetRow(3)).c_str());
    }
    else if (EStorable::IsDerivedFrom(&instance, &EILight::m_typeInfo))
    {
        auto& light = static_cast<EILight&>(instance);
        Add(out, "\n      %s colour %s intensity %g", light.GetEnabledField() ? "enabled" : "disabled",
            Vec(light.GetColor()).c_str(), static_cast<double>(light.GetIntensity()));
        // Compares the exact type, so a class derived from a directional or point light would
        // print only the fields shared by all lights.
        if (EStorable::IsExactType(&instance, &EIDirLight::m_typeInfo))
            Add(out, " direction %s", Vec(static_cast<EIDirLight&>(instance).GetDir()).c_str());
        if (EStorable::IsExactType(&instance, &EIPointLight::m_typeInfo))
        {
            auto& point = static_cast<EIPointLight&>(instance);
            EVec3 position;
            point.GetPosition(position);
            Add(out, " position %s falloff %g to %g%s", Vec(position).c_str(),
                static_cast<double>(point.GetFalloffStart()), static_cast<double>(point.GetFalloffEnd()),
                point.IsFalloffUsed() ? "" : " (unused)");
        }
    }
    out += "\n";
}

// The getter is passed as a member pointer so that one loop serves all four lists. Entries are
// printed as references: "3: #17" means that place 3 of the list holds instance 17.
void DescribeList(std::string& out, const ERLevel& level, const char* name, int count,
                  EInstance* (ERLevel::*get)(int) const)
{
    Add(out, "%s: %d\n", name, count);
    for (int i = 0; i < count; ++i)
        Add(out, "  %d: %s\n", i, Name(level, (level.*get)(i)).c_str());
}

// The form is only a label for the heading; both ways of reading give the same kind of object. The
// level is not const because listing progression levels switches them for a moment.
void Describe(ERLevel& level, const char* form, std::string& out)
{
    Add(out, "level (%s form): class version %u, file version %u\n", form, level.GetClassVersion(),
        level.GetFileVersion());
    Add(out, "skydomes %d, special instances %d, reserved %d, outer-lot instances %d\n", level.GetNumSkydomes(),
        level.GetNumSpecialInstances(), level.GetReserved(), level.GetNumOuterLotInstances());
    const ERLevel::UpdateTree& tree = level.GetUpdateTree();
    Add(out, "update tree: %d\n", tree.GetSize());
    // Walks the tree from its head by Next until null, printing each key with the instance it
    // leads to.
    for (auto* it = tree.Head(); it; it = ERLevel::UpdateTree::Next(it))
        Add(out, "  key %u: %s\n", ERLevel::UpdateTree::GetKey(it),
            Name(level, ERLevel::UpdateTree::GetValue(it)).c_str());
    Add(out, "instances: %d (highest %d)\n", level.GetNumInstances(), level.GetMaxInstances());
    for (int i = 0; i < level.GetNumInstances(); ++i)
    {
        Add(out, "  #%d: ", i);
        // An empty slot is printed as null instead of being skipped, which keeps the numbers here
        // equal to the ones that Name gives.
        if (EInstance* instance = level.GetInstance(i))
            DescribeInstance(out, *instance);
        else
            out += "null\n";
    }
    DescribeList(out, level, "fade list", level.GetNumFadeInstances(), &ERLevel::GetFadeInstance);
    DescribeList(out, level, "list B", level.GetNumLegacyInstancesB(), &ERLevel::GetLegacyInstanceB);
    DescribeList(out, level, "list D", level.GetNumLegacyInstancesD(), &ERLevel::GetLegacyInstanceD);
    DescribeList(out, level, "raycast list", level.GetNumRaycastInstances(), &ERLevel::GetRaycastInstance);
    const std::vector<MidLotObject*>& objects = level.GetMidLotObjects();
    Add(out, "mid-lot objects: %zu\n", objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        MidLotObject& object = *objects[i];
        Add(out, "  %zu: position %s rotation %s scale %s\n", i, Vec(object.m_position).c_str(),
            Vec(object.m_rotation).c_str(), Vec(object.m_scale).c_str());
        Add(out, "      character %08X animation %08X radius %g extra %g priority-and-type 0x%X\n",
            object.m_characterId, object.m_animationId, static_cast<double>(object.m_streamingRadius),
            static_cast<double>(object.m_extra), object.GetStreamingPriorityAndType());
        // The model and data set getters take no level and answer for the current one, so the loop
        // has to switch levels to list them all. The current level is remembered here and put back
        // after the loop, leaving the object as it was found.
        const unsigned int current = object.GetCurrentProgressionLevel();
        Add(out, "      progression levels: %u\n", object.GetNbProgressionLevel());
        for (unsigned int p = 0; p < object.GetNbProgressionLevel(); ++p)
        {
            object.SetCurrentProgressionLevel(p);
            Add(out, "      level %u: models %08X %08X data sets %08X %08X\n", p, object.GetLowResModelId(),
                object.GetHiResModelId(), object.GetLowResDatasetsId(), object.GetHiResDatasetsId());
        }
        object.SetCurrentProgressionLevel(current);
    }
    for (int m = 0; m < LevelLayout::kMaskCount; ++m)
    {
        // A level need not have every mask; an absent one is reported and the numbering of the
        // others stays the same.
        const BitArray2D* mask = level.GetMask(m);
        if (!mask)
        {
            Add(out, "mask %d: none\n", m);
            continue;
        }
        Add(out, "mask %d: offset %u, %u size %u x %u, %u bytes a row, %u bytes\n", m, mask->GetXOffset(),
            mask->GetYOffset(), mask->GetXExtent(), mask->GetYExtent(), mask->GetBytesPerRow(), mask->GetByteCount());
        // Draws one line per y, starting at 0, with one digit per cell; x and y count from the
        // mask's own corner, not from the offset printed above.
        for (unsigned int y = 0; y < mask->GetYExtent(); ++y)
        {
            out += "  ";
            for (unsigned int x = 0; x < mask->GetXExtent(); ++x)
                out += mask->Get(x, y) ? '1' : '0';
            out += "\n";
        }
    }
}

} // namespace

// The caller gets a description or an error, not both. Either way the level is released before
// returning.
bool DescribeLevel(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    const auto size = static_cast<unsigned int>(bytes.size());
    EMemoryFile file(bytes.data(), size);
    ERLevel* level = ERLevel::AllocAndLoadLevel(file);
    // Loading is not enough: the reader must also stop exactly at the end. If it stops at byte 96
    // of 100, the bytes are not taken as this form and the stream reader gets its turn.
    if (level && file.Tell() == size)
    {
        Describe(*level, "file", out);
        level->SafeDelete();
        return true;
    }
    // Prefers the reader's own reason, then tells a level with bytes left over from no level at
    // all. It must be worked out before the level is released, since it tests the pointer.
    std::string fileReason = file.GetReason().IsSet() ? file.GetReason().GetText()
                             : level                  ? "bytes left after the level"
                                                      : "no level";
    // The level may be null here, so the pointer is handed to the static function instead of
    // calling a member through it.
    EStorable::SafeDelete(level);
    // Starts again at the first byte with a reader of its own, so how far the file attempt got
    // does not matter.
    EMemoryReadStream stream(bytes.data(), static_cast<int>(size));
    level = ERLevel::ReadLevel(stream);
    if (level && stream.GetRemaining() == 0)
    {
        Describe(*level, "stream", out);
        level->SafeDelete();
        return true;
    }
    std::string streamReason = stream.GetReason().IsSet() ? stream.GetReason().GetText()
                               : level                    ? "bytes left after the level"
                                                          : "no level";
    EStorable::SafeDelete(level);
    // Both reasons are given, because nothing tells which form the bytes were meant to have.
    error = "no level: as a file, " + fileReason + "; as a stream, " + streamReason;
    return false;
}

} // namespace leveldump
