// The rows of the tav-making database "CREATEATAV", read in place
// through views. Each layout is written here once; its size is the stride
// its lists step by and the least row a table of it must have, so no reader
// looks past a row or the image.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Tav
{

// Style `i` of a model code.
class BodyPartStyleInfoQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    const char* code() const { return String(0); }
    unsigned char numDegradationStates() const { return U8(4); }
    unsigned char damagedStyle() const { return U8(5); }
    unsigned char repairedStyle() const { return U8(6); }
};

class BodyPartModelInfoQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    const char* code() const { return String(0); }
    VECTOR<BodyPartStyleInfoQLM6> styles() const { return VECTOR<BodyPartStyleInfoQLM6>(*this, 4); }
};

// One body part's type information: its data name, model codes and flags.
class BodyPartTypeInfoQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 24;
    // The part wears and can be repaired.
    static constexpr unsigned int kCanDegrade = 0x2;
    // Its clothing can be dyed.
    static constexpr unsigned int kDyable = 0x80;
    const char* name() const { return String(0); }
    VECTOR<BodyPartModelInfoQLM6> modelInfos() const { return VECTOR<BodyPartModelInfoQLM6>(*this, 8); }
    unsigned int flags() const { return U32(12); }
};

// The first row of "Tav::BodyPartTypeInfoTableQLM6".
class BodyPartTypeInfoTableQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 28;
    static constexpr const char* kTableName = "Tav::BodyPartTypeInfoTableQLM6";
    VECTOR<BodyPartTypeInfoQLM6> bodyParts() const { return VECTOR<BodyPartTypeInfoQLM6>(*this, 0); }
    VECTOR<const char*> typeCodes() const { return VECTOR<const char*>(*this, 4); }
    VECTOR<float> genericMorphValues() const { return VECTOR<float>(*this, 8); }
    VECTOR<const char*> skinColorNames() const { return VECTOR<const char*>(*this, 12); }
    short skinHitPoints() const { return I16(16); }
    float clothingProtectionThreshold() const { return F32(20); }
    unsigned char skinWearStates() const { return U8(24); }
};

// A clothing set of a body part. The modelled and textured parts' rows
// share one layout; a textured set leaves the model ids empty.
class BodyPartGeometryQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 32;
    const char* name() const { return String(0); }
    VECTOR<unsigned int> modelIds() const { return VECTOR<unsigned int>(*this, 4); }
    VECTOR<const char*> textureNames() const { return VECTOR<const char*>(*this, 8); }
    VECTOR<unsigned int> compositedTextureIds() const { return VECTOR<unsigned int>(*this, 12); }
    VECTOR<unsigned int> iconTextureIds() const { return VECTOR<unsigned int>(*this, 16); }
    unsigned int flags() const { return U32(20); }
    int hitPoints() const { return I32(24); }
    VECTOR<unsigned char> armor() const { return VECTOR<unsigned char>(*this, 28); }
};
using BodyPartTextureQLM6 = BodyPartGeometryQLM6;

class BodyPartSkinQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    const char* name() const { return String(0); }
    VECTOR<unsigned int> textureIds() const { return VECTOR<unsigned int>(*this, 4); }
};

// A species' body data: the clothing-set lists of the 25 parts by body
// part, then the skins.
class TavPartsQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kLists = 26;
    static constexpr unsigned int kSize = 4 * kLists;
    static constexpr const char* kTableName = "Tav::TavPartsQLM6";
    // The list at a position 0 to 24; empty beyond.
    VECTOR<BodyPartGeometryQLM6> clothingSets(unsigned int position) const
    {
        return position < 25 ? VECTOR<BodyPartGeometryQLM6>(*this, 4 * position) : VECTOR<BodyPartGeometryQLM6>();
    }
    VECTOR<BodyPartSkinQLM6> skins() const { return VECTOR<BodyPartSkinQLM6>(*this, 4 * 25); }
};

// A costume: per species, one clothing-set name for each body part.
class CostumesQLM6 : public ERQRow
{
public:
    using ERQRow::ERQRow;
    static constexpr unsigned int kSpeciesLists = 8;
    static constexpr unsigned int kSize = 4 + 4 * kSpeciesLists;
    static constexpr const char* kTableName = "Tav::CostumesQLM6";
    // The list at a position in the costume's own species order.
    VECTOR<const char*> names(unsigned int position) const
    {
        return position < kSpeciesLists ? VECTOR<const char*>(*this, 4 + 4 * position) : VECTOR<const char*>();
    }
};

} // namespace Tav
