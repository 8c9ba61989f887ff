/*
 * Checks the counted vectors of a display record against the image before copying their elements
 * into standard vectors. Both getters empty the output, let CheckVector judge the pointer and
 * count, and only then walk the view.
 */
#include "simulation/base/chunk/ResFile.h"

#include "foundation/text/Printf.h"

bool ObjDefinitionExtension::CheckVector(unsigned int field, unsigned int elementSize, const char* name,
                                         std::string* error) const
{
    const EQImage* image = Image();
    if (!image)
        return true;
    const unsigned int first = U32(field);
    // A null pointer word means an empty vector, which is valid.
    if (first == 0)
        return true;
    // Only a failed check writes a reason: a cleared buffer on every call
    // would cost the models more than the check itself.
    char reason[160];
    reason[0] = '\0';
    // The count sits in the four bytes before the first element, so a pointer below 4 leaves no
    // room for it. A pointer equal to the image size passes here, but then only a count of 0 fits.
    if (first < 4 || first > image->Size())
        Snprintf(reason, sizeof reason, "extension record at %u: %s points to %u, outside the image of %u bytes",
                 Offset(), name, first, image->Size());
    else
    {
        const unsigned int count = image->U32(first - 4);
        const unsigned int room = image->Size() - first;
        // Multiplied in 64 bits: 0x08000000 elements of 32 bytes would wrap to 0 in 32 bits and
        // seem to fit.
        if (static_cast<unsigned long long>(count) * elementSize > room)
            Snprintf(reason, sizeof reason,
                     "extension record at %u: %s counts %u elements at %u, the image holds %u bytes there", Offset(),
                     name, count, first, room);
    }
    if (!reason[0])
        return true;
    if (error)
        *error = reason;
    return false;
}

bool ObjDefinitionExtension::GetLevelHeights(std::vector<float>& out, std::string* error) const
{
    out.clear();
    if (!CheckVector(Layout::kLevelHeightsAt, 4, "level heights", error))
        return false;
    const VECTOR<float> heights = LevelHeights();
    for (unsigned int i = 0; i < heights.size(); ++i)
        out.push_back(heights[i]);
    return true;
}

bool ObjDefinitionExtension::GetAnimDefs(std::vector<ObjAnimDef>& out, std::string* error) const
{
    out.clear();
    if (!CheckVector(Layout::kAnimDefsAt, ObjAnimDef::kSize, "animation definitions", error))
        return false;
    const VECTOR<ObjAnimDef> defs = AnimDefs();
    for (unsigned int i = 0; i < defs.size(); ++i)
        out.push_back(defs[i]);
    return true;
}
