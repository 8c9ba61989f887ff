// The record layouts of the compiled object database, written once: their
// sizes and field offsets. The in-place views read at these offsets, the
// database compiler writes its records from the field lists, and the dumper
// names fields by them, so the three cannot drift apart. Nothing here reads
// or writes bytes; the header is plain constants, usable by the tools alone.
#pragma once

// One field of a record: its name in the compiler's source, its kind in the
// table compiler's terms ("i16", "u32", "f32", "string", "vector:record:X",
// "row:X"...) and its byte offset.
struct ObjectDbField
{
    const char* name;
    const char* type;
    unsigned int offset;
};

// An 8-bit string set.
struct AStringSetLayout
{
    static constexpr unsigned int kSize = 12;
    static constexpr unsigned int kStringsAt = 0;
    static constexpr unsigned int kIdAt = 8;
    static constexpr ObjectDbField kFields[] = {{"strings", "vector:string", kStringsAt}, {"id", "i16", kIdAt}};
};

// A localised string set: the same shape, of text references.
struct WStringSetLayout
{
    static constexpr unsigned int kSize = 12;
    static constexpr unsigned int kStringsAt = 0;
    static constexpr unsigned int kIdAt = 8;
    static constexpr ObjectDbField kFields[] = {{"strings", "vector:string", kStringsAt}, {"id", "i16", kIdAt}};
};

// One object-animation definition of a display record: what one graphic
// state of the object shows. The state id -1 in the first entry means the
// entries are addressed by position; the eighth word is not read.
struct ObjAnimDefLayout
{
    static constexpr unsigned int kSize = 32;
    static constexpr unsigned int kModelAt = 0;
    static constexpr unsigned int kEffectAt = 4;
    static constexpr unsigned int kAnimationAt = 8;
    static constexpr unsigned int kSearchShaderAt = 12;
    static constexpr unsigned int kShaderAt = 16;
    static constexpr unsigned int kLightAt = 20;
    static constexpr unsigned int kStateAt = 24;
    static constexpr unsigned int kWord7At = 28;
    static constexpr ObjectDbField kFields[] = {
        {"model", "u32", kModelAt},         {"effect", "u32", kEffectAt},
        {"animation", "u32", kAnimationAt}, {"searchShader", "u32", kSearchShaderAt},
        {"shader", "u32", kShaderAt},       {"light", "u32", kLightAt},
        {"state", "i32", kStateAt},         {"word7", "u32", kWord7At}};
};

// The display record of a definition: the object-animation definitions of
// its graphic states at the start (a building shell with more than one has a
// detailed and a simple model), the flag bytes wall-mounted, counter-top,
// sink, pool and multi-tile part, its character (skeleton) id, and the
// heights of a shell's storeys at 56. A multi-tile kind shares one display
// instance among its parts by the multi-tile-part byte.
struct ObjDefinitionExtensionLayout
{
    static constexpr unsigned int kSize = 60;
    static constexpr unsigned int kAnimDefsAt = 0;
    static constexpr unsigned int kWallMountedAt = 5;
    static constexpr unsigned int kCounterTopAt = 6;
    static constexpr unsigned int kSinkAt = 7;
    static constexpr unsigned int kPoolAt = 8;
    static constexpr unsigned int kSharedInstanceAt = 9;
    // The shader that pictures the kind in the catalogue, the record's fourth word.
    static constexpr unsigned int kShaderAt = 12;
    static constexpr unsigned int kCharacterAt = 16;
    static constexpr unsigned int kLevelHeightsAt = 56;
    static constexpr ObjectDbField kFields[] = {{"animDefs", "vector:record:ObjAnimDef", kAnimDefsAt},
                                                {"wallMounted", "u8", kWallMountedAt},
                                                {"counterTop", "u8", kCounterTopAt},
                                                {"sink", "u8", kSinkAt},
                                                {"pool", "u8", kPoolAt},
                                                {"multiTilePart", "u8", kSharedInstanceAt},
                                                {"shader", "u32", kShaderAt},
                                                {"character", "u32", kCharacterAt},
                                                {"levelHeights", "vector:f32", kLevelHeightsAt}};
};

// An object definition. Fields with names are read by name; every other even
// offset below the resource id is a signed 16-bit attribute read by position,
// but for the 32-bit words listed in kWordOffsets.
struct ObjDefinitionLayout
{
    static constexpr unsigned int kSize = 196;
    enum FieldOffset : unsigned int
    {
        kStackSizeOffset = 4,
        kTreeTableIDOffset = 14,
        kLeadValueOffset = 16,
        kTypeOffset = 18,
        kGroupIDOffset = 20,
        kSubIndexOffset = 22,
        kGUIDOffset = 28,
        kSkipOffset = 32,
        kPriceOffset = 36,
        kSlotResIDOffset = 40,
        kStyleOffset = 42,
        kHeightOffset = 56,
        kInitialDepreciationOffset = 70,
        kDailyDepreciationOffset = 72,
        kNoDepreciationOffset = 74,
        kDepreciationLimitOffset = 76,
        kSingletonOffset = 84,
        kSubTileKeyOffset = 112,
        kAttrCountOffset = 116,
        kStaticAttrCountOffset = 118,
        kLeadFlagOffset = 126,
        kArraySizeOffset = 130,
        kTileWidthOffset = 134,
        kBuildModeTypeOffset = 138,
        // The GUID of the plain kind a coloured variant belongs to (0: none),
        // in the first free word.
        kColourParentOffset = 140,
        // A chair's directions to sit down from and stand up to: bit n is
        // compass direction n relative to the chair's facing.
        kChairDirectionsOffset = 148,
        // The catalogue type a layout row's type is matched against (0: in
        // no typed list).
        kCatalogTypeOffset = 150,
        kFootprintOffset = 154,
        kTypeAttrCountOffset = 180,
        kFlagsOffset = 182,
        kResIDOffset = 188,
        kExtensionOffset = 192,
    };
    // The 32-bit words among the attributes.
    static constexpr unsigned int kWordOffsets[] = {0, kGUIDOffset, 140, 144, 184};
    static constexpr bool IsWord(unsigned int offset)
    {
        for (unsigned int word : kWordOffsets)
        {
            if (word == offset)
                return true;
        }
        return false;
    }
    // The attributes with names in the compiler's source; 16-bit but the colour
    // parent (the GUID has a name of its own).
    static constexpr ObjectDbField kNamedFields[] = {{"stackSize", "i16", kStackSizeOffset},
                                                     {"treeTable", "i16", kTreeTableIDOffset},
                                                     {"leadValue", "i16", kLeadValueOffset},
                                                     {"type", "i16", kTypeOffset},
                                                     {"group", "i16", kGroupIDOffset},
                                                     {"subIndex", "i16", kSubIndexOffset},
                                                     {"skip", "i16", kSkipOffset},
                                                     {"price", "i16", kPriceOffset},
                                                     {"slotResource", "i16", kSlotResIDOffset},
                                                     {"style", "i16", kStyleOffset},
                                                     {"height", "i16", kHeightOffset},
                                                     {"initialDepreciation", "i16", kInitialDepreciationOffset},
                                                     {"dailyDepreciation", "i16", kDailyDepreciationOffset},
                                                     {"noDepreciation", "i16", kNoDepreciationOffset},
                                                     {"depreciationLimit", "i16", kDepreciationLimitOffset},
                                                     {"singleton", "i16", kSingletonOffset},
                                                     {"subTileKey", "i16", kSubTileKeyOffset},
                                                     {"attributeCount", "i16", kAttrCountOffset},
                                                     {"staticAttributeCount", "i16", kStaticAttrCountOffset},
                                                     {"lead", "i16", kLeadFlagOffset},
                                                     {"arraySize", "i16", kArraySizeOffset},
                                                     {"tileWidth", "i16", kTileWidthOffset},
                                                     {"buildModeType", "i16", kBuildModeTypeOffset},
                                                     {"colourParent", "u32", kColourParentOffset},
                                                     {"catalogType", "i16", kCatalogTypeOffset},
                                                     {"footprint", "i16", kFootprintOffset},
                                                     {"typeAttributeCount", "i16", kTypeAttrCountOffset},
                                                     {"flags", "i16", kFlagsOffset}};
};

// One advertisement of a tree-table entry.
struct TreeTableAdLayout
{
    static constexpr unsigned int kSize = 12;
    static constexpr unsigned int kPersonalityAt = 0;
    static constexpr unsigned int kMinAt = 2;
    static constexpr unsigned int kRangeAt = 4;
    static constexpr unsigned int kMotiveAt = 8;
    static constexpr ObjectDbField kFields[] = {{"personality", "i16", kPersonalityAt},
                                                {"min", "i16", kMinAt},
                                                {"range", "i16", kRangeAt},
                                                {"motive", "i32", kMotiveAt}};
};

// One interaction of a tree table.
struct TreeTableEntryLayout
{
    static constexpr unsigned int kSize = 36;
    static constexpr unsigned int kCheckTreeAt = 0;
    static constexpr unsigned int kActionTreeAt = 2;
    static constexpr unsigned int kAdsAt = 4;
    static constexpr unsigned int kCustomAttenuationAt = 8;
    static constexpr unsigned int kAttenuationAt = 12;
    static constexpr unsigned int kFlagsAt = 16;
    static constexpr unsigned int kIndexAt = 20;
    static constexpr unsigned int kAutonomyThresholdAt = 22;
    static constexpr unsigned int kJoinIndexAt = 24;
    static constexpr unsigned int kOrderIndexAt = 26;
    static constexpr unsigned int kNameAt = 28;
    static constexpr unsigned int kActivationAt = 32;
    static constexpr ObjectDbField kFields[] = {{"checkTree", "i16", kCheckTreeAt},
                                                {"actionTree", "i16", kActionTreeAt},
                                                {"ads", "vector:record:TreeTableAd", kAdsAt},
                                                {"customAttenuation", "f32", kCustomAttenuationAt},
                                                {"attenuation", "u32", kAttenuationAt},
                                                {"flags", "u32", kFlagsAt},
                                                {"index", "i16", kIndexAt},
                                                {"autonomyThreshold", "i16", kAutonomyThresholdAt},
                                                {"joinIndex", "i16", kJoinIndexAt},
                                                {"orderIndex", "i16", kOrderIndexAt},
                                                {"name", "string", kNameAt},
                                                {"activation", "u32", kActivationAt}};
};

// A tree table: its entries sorted by their index.
struct TreeTableLayout
{
    static constexpr unsigned int kSize = 12;
    static constexpr unsigned int kEntriesAt = 0;
    static constexpr unsigned int kIdAt = 6;
    static constexpr unsigned int kPrefixCheckTreeAt = 8;
    static constexpr ObjectDbField kFields[] = {{"entries", "vector:record:TreeTableEntry", kEntriesAt},
                                                {"id", "i16", kIdAt},
                                                {"prefixCheckTree", "i16", kPrefixCheckTreeAt}};
};

// A slot descriptor as the database stores it.
struct SlotDescriptorLayout
{
    static constexpr unsigned int kSize = 76;
    static constexpr unsigned int kTypeAt = 0;
    static constexpr unsigned int kXAt = 4;
    static constexpr unsigned int kYAt = 8;
    static constexpr unsigned int kZAt = 12;
    static constexpr unsigned int kObjectValueAt = 16;
    static constexpr unsigned int kObjectFlagsAt = 20;
    static constexpr unsigned int kStandardHeightAt = 24;
    // Three 32-bit multipliers, one after the other.
    static constexpr unsigned int kMultipliersAt = 28;
    static constexpr unsigned int kMultiplierCount = 3;
    static constexpr unsigned int kFlagsAt = 40;
    static constexpr unsigned int kFurtherValueAt = 44;
    static constexpr unsigned int kMinDistanceAt = 48;
    static constexpr unsigned int kOptimalDistanceAt = 52;
    static constexpr unsigned int kMaxDistanceAt = 56;
    static constexpr unsigned int kRateAt = 60;
    static constexpr unsigned int kFacingAt = 64;
    static constexpr unsigned int kResolutionAt = 68;
    static constexpr unsigned int kSharedValueAt = 72;
    static constexpr ObjectDbField kFields[] = {{"type", "i16", kTypeAt},
                                                {"x", "f32", kXAt},
                                                {"y", "f32", kYAt},
                                                {"z", "f32", kZAt},
                                                {"objectValue", "i32", kObjectValueAt},
                                                {"objectFlags", "u32", kObjectFlagsAt},
                                                {"standardHeight", "i32", kStandardHeightAt},
                                                {"multiplier0", "i32", kMultipliersAt},
                                                {"multiplier1", "i32", kMultipliersAt + 4},
                                                {"multiplier2", "i32", kMultipliersAt + 8},
                                                {"flags", "u32", kFlagsAt},
                                                {"furtherValue", "i32", kFurtherValueAt},
                                                {"minDistance", "i32", kMinDistanceAt},
                                                {"optimalDistance", "i32", kOptimalDistanceAt},
                                                {"maxDistance", "i32", kMaxDistanceAt},
                                                {"rate", "f32", kRateAt},
                                                {"facing", "i32", kFacingAt},
                                                {"resolution", "i32", kResolutionAt},
                                                {"sharedValue", "i32", kSharedValueAt}};
};

// A slot list.
struct SlotDescListLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kSlotsAt = 0;
    static constexpr unsigned int kIdAt = 4;
    static constexpr ObjectDbField kFields[] = {{"slots", "vector:record:SlotDescriptor", kSlotsAt},
                                                {"id", "i32", kIdAt}};
};

// A function table: the tree, then the check tree, of each entry point, as
// two arrays of 16-bit ids.
struct ObjFnDataLayout
{
    static constexpr unsigned int kSize = 148;
    static constexpr unsigned int kEntryCount = 36;
    static constexpr unsigned int kIdAt = 0;
    static constexpr unsigned int kTreesAt = 4;
    static constexpr unsigned int kCheckTreesAt = kTreesAt + 2 * kEntryCount;
    static constexpr unsigned int TreeAt(unsigned int entry) { return kTreesAt + 2 * entry; }
    static constexpr unsigned int CheckTreeAt(unsigned int entry) { return kCheckTreesAt + 2 * entry; }
};

// One behaviour constant: its value first.
struct BehaviorConstantValueLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kValueAt = 0;
    static constexpr ObjectDbField kFields[] = {{"value", "i16", kValueAt}};
};

// A set of behaviour constants.
struct BehaviorConstantsLayout
{
    static constexpr unsigned int kSize = 16;
    static constexpr unsigned int kIdAt = 0;
    static constexpr unsigned int kValuesAt = 4;
    static constexpr ObjectDbField kFields[] = {{"id", "i32", kIdAt},
                                                {"values", "vector:record:BehaviorConstantValue", kValuesAt}};
};

// A property reference: the animation subsystem's id of the property.
struct PropRefLayout
{
    static constexpr unsigned int kIdAt = 0;
    static constexpr ObjectDbField kFields[] = {{"id", "u32", kIdAt}};
};

// A property table: pointers to property references.
struct PropRefTableLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kPropsAt = 0;
    static constexpr unsigned int kIdAt = 4;
    static constexpr ObjectDbField kFields[] = {{"props", "vector:row:PropRef", kPropsAt}, {"id", "i16", kIdAt}};
};

// A sound info.
struct SndInfoLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kIdAt = 0;
    static constexpr unsigned int kSoundAt = 4;
    static constexpr ObjectDbField kFields[] = {{"id", "i32", kIdAt}, {"sound", "u32", kSoundAt}};
};

// A catalogue entry: three localised text references.
struct CatalogDataLayout
{
    static constexpr unsigned int kSize = 16;
    static constexpr unsigned int kIdAt = 0;
    static constexpr unsigned int kNameAt = 4;
    static constexpr unsigned int kDescriptionAt = 8;
    static constexpr unsigned int kShortNameAt = 12;
    static constexpr ObjectDbField kFields[] = {{"id", "i32", kIdAt},
                                                {"name", "string", kNameAt},
                                                {"description", "string", kDescriptionAt},
                                                {"shortName", "string", kShortNameAt}};
};

// One named float constant.
struct FloatConstantItemLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kValueAt = 0;
    static constexpr unsigned int kNameAt = 4;
    static constexpr ObjectDbField kFields[] = {{"value", "f32", kValueAt}, {"name", "string", kNameAt}};
};

// A set of float constants.
struct FloatConstantsDataLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kItemsAt = 0;
    static constexpr unsigned int kIdAt = 4;
    static constexpr ObjectDbField kFields[] = {{"items", "vector:record:FloatConstantItem", kItemsAt},
                                                {"id", "i32", kIdAt}};
};

// An animation reference: the animation's resource id.
struct AnimRefNameLayout
{
    static constexpr unsigned int kSize = 4;
    static constexpr unsigned int kAnimAt = 0;
    static constexpr ObjectDbField kFields[] = {{"anim", "u32", kAnimAt}};
};

// An animation table.
struct AnimRefTableLayout
{
    static constexpr unsigned int kSize = 8;
    static constexpr unsigned int kEntriesAt = 0;
    static constexpr unsigned int kIdAt = 4;
    static constexpr ObjectDbField kFields[] = {{"entries", "vector:record:AnimRefName", kEntriesAt},
                                                {"id", "i16", kIdAt}};
};

// One object file of the database.
struct ResFileLayout
{
    static constexpr unsigned int kSize = 76;
    enum FieldOffset : unsigned int
    {
        kDefinitionsAt = 0,
        kAnimTablesAt = 4,
        kPropTablesAt = 8,
        kTreeSetAt = 12,
        kStringSetsAt = 16,
        kLocStringSetsAt = 20,
        kSoundsAt = 24,
        kCatalogAt = 28,
        kConstantsAt = 32,
        kTreeTablesAt = 36,
        kSlotListsAt = 40,
        kFnTablesAt = 44,
        kFloatConstantsAt = 48,
        kSemiGlobalAt = 52,
        kCharacterRowAt = 56,
        kNameAt = 72,
    };
    static constexpr ObjectDbField kFields[] = {
        {"definitions", "vector:record:ObjDefinition", kDefinitionsAt},
        {"animTables", "vector:record:AnimRefTable", kAnimTablesAt},
        {"propTables", "vector:record:PropRefTable", kPropTablesAt},
        {"treeSet", "u32", kTreeSetAt},
        {"stringSets", "vector:record:AStringSet", kStringSetsAt},
        {"locStringSets", "vector:record:WStringSet", kLocStringSetsAt},
        {"sounds", "vector:record:SndInfo", kSoundsAt},
        {"catalog", "vector:record:CatalogData", kCatalogAt},
        {"constants", "vector:record:BehaviorConstants", kConstantsAt},
        {"treeTables", "vector:record:TreeTable", kTreeTablesAt},
        {"slotLists", "vector:record:SlotDescList", kSlotListsAt},
        {"fnTables", "vector:record:ObjFnData", kFnTablesAt},
        {"floatConstants", "vector:record:FloatConstantsData", kFloatConstantsAt},
        {"semiGlobal", "row:ResFile", kSemiGlobalAt},
        {"characterRow", "string", kCharacterRowAt},
        {"name", "string", kNameAt}};
};
