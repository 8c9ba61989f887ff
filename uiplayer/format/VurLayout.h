// Every layout of a UI movie: the movie image (".vur"), its constant file
// (".const") and the action bytecode inside the image. Big-endian words,
// references stored as byte offsets from the start of their block (0 for
// none). The reader, the assembler and the dumper all spell their offsets
// here, so that no other file names one.
#pragma once

#include <cstdint>

namespace vurformat
{

// Image header: eight bytes the player never reads (the assembler writes its
// signature there), then ':' and the script version as an ASCII digit.
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kHeaderVersionMark = 8;
constexpr std::uint32_t kHeaderVersionDigit = 9;
constexpr int kDefaultScriptVersion = 6;
constexpr char kSignature[8] = {'T', 'A', 'V', 'S', 'V', 'U', 'R', 0};

// Constant file header; the unread words are the assembler's.
constexpr std::uint32_t kConstRootOffset = 0x14;
constexpr std::uint32_t kConstItemTableOffset = 0x1c;
constexpr std::uint32_t kConstHeaderSize = 0x20;
constexpr char kConstSignature[8] = {'T', 'A', 'V', 'S', 'C', 'O', 'N', 0};

// The 8-byte items: type, then value.
constexpr std::uint32_t kItemSize = 8;
constexpr std::uint32_t kItemType = 0x00;
constexpr std::uint32_t kItemValue = 0x04;
enum ItemType : std::uint32_t
{
    kItemString = 1,
    kItemUndefined = 3,
    kItemRegister = 4,
    kItemBoolean = 5,
    kItemFloat = 6,
    kItemInteger = 7,
    kItemLookup = 8,
};

// Character head.
constexpr std::uint32_t kCharType = 0x00;
constexpr std::uint32_t kCharOwner = 0x04;
constexpr std::uint32_t kCharMarker = 0x09876543;
enum CharType : std::uint32_t
{
    kCharShape = 1,
    kCharDynamicText = 2,
    kCharFont = 3,
    kCharSprite = 5,
    kCharImage = 7,
    kCharMorph = 8,
    kCharRoot = 9,
    kCharStaticText = 10,
};

// Shape.
constexpr std::uint32_t kShapeBounds = 0x08; // 4 x f32
constexpr std::uint32_t kShapeUnit = 0x18;
constexpr std::uint32_t kShapeSize = 0x1c;

// Dynamic text.
constexpr std::uint32_t kTextBounds = 0x08;
constexpr std::uint32_t kTextFont = 0x18;
constexpr std::uint32_t kTextAlign = 0x1c;
constexpr std::uint32_t kTextColour = 0x20;
constexpr std::uint32_t kTextFontSize = 0x24;
constexpr std::uint32_t kTextUnread = 0x28;
constexpr std::uint32_t kTextMultiline = 0x2c;
constexpr std::uint32_t kTextWordWrap = 0x30;
constexpr std::uint32_t kTextInitial = 0x34;
constexpr std::uint32_t kTextVariable = 0x38;
constexpr std::uint32_t kTextSize = 0x3c;

// Font.
constexpr std::uint32_t kFontName = 0x08;
constexpr std::uint32_t kFontGlyphCount = 0x0c;
constexpr std::uint32_t kFontGlyphs = 0x10;
constexpr std::uint32_t kFontSize = 0x14;

// The movie of a sprite or root movie.
constexpr std::uint32_t kMovieFrameCount = 0x08;
constexpr std::uint32_t kMovieFrames = 0x0c;
constexpr std::uint32_t kMovieLabels = 0x10;
constexpr std::uint32_t kSpriteSize = 0x14;

// The root movie after its movie.
constexpr std::uint32_t kRootCharCount = 0x14;
constexpr std::uint32_t kRootChars = 0x18;
constexpr std::uint32_t kRootStageWidth = 0x1c;
constexpr std::uint32_t kRootStageHeight = 0x20;
constexpr std::uint32_t kRootFrameMs = 0x24;
constexpr std::uint32_t kRootImportCount = 0x28;
constexpr std::uint32_t kRootImports = 0x2c;
constexpr std::uint32_t kRootExportCount = 0x30;
constexpr std::uint32_t kRootExports = 0x34;
constexpr std::uint32_t kRootScratch = 0x38;
constexpr std::uint32_t kRootSize = 0x3c;

// Image.
constexpr std::uint32_t kImageTexture = 0x08;
constexpr std::uint32_t kImageSize = 0x0c;

// Morph shape.
constexpr std::uint32_t kMorphStart = 0x08;
constexpr std::uint32_t kMorphEnd = 0x0c;
constexpr std::uint32_t kMorphSize = 0x10;

// Static text and its 56-byte runs.
constexpr std::uint32_t kStaticBounds = 0x08;
constexpr std::uint32_t kStaticMatrix = 0x18; // 6 x f32
constexpr std::uint32_t kStaticRunCount = 0x30;
constexpr std::uint32_t kStaticRuns = 0x34;
constexpr std::uint32_t kStaticSize = 0x38;
constexpr std::uint32_t kRunFont = 0x00;
constexpr std::uint32_t kRunCxform = 0x04; // 8 x f32
constexpr std::uint32_t kRunX = 0x24;
constexpr std::uint32_t kRunY = 0x28;
constexpr std::uint32_t kRunScale = 0x2c;
constexpr std::uint32_t kRunGlyphCount = 0x30;
constexpr std::uint32_t kRunGlyphs = 0x34;
constexpr std::uint32_t kRunSize = 56;
constexpr std::uint32_t kGlyphEntrySize = 4; // i16 glyph, i16 advance in twentieths

// Frames and controls.
constexpr std::uint32_t kFrameControlCount = 0x00;
constexpr std::uint32_t kFrameControls = 0x04;
constexpr std::uint32_t kFrameSize = 8;
constexpr std::uint32_t kControlType = 0x00;
enum ControlType : std::uint32_t
{
    kControlAction = 1,
    kControlLabel = 2,
    kControlPlace = 3,
    kControlRemove = 4,
    kControlColour = 5,
    kControlInitAction = 8,
};
constexpr std::uint32_t kActionStream = 0x04;
constexpr std::uint32_t kActionSize = 0x08;
constexpr std::uint32_t kLabelText = 0x04;
constexpr std::uint32_t kLabelSize = 0x08;
constexpr std::uint32_t kRemoveDepth = 0x04;
constexpr std::uint32_t kRemoveSize = 0x08;
constexpr std::uint32_t kColourValue = 0x04;
constexpr std::uint32_t kColourSize = 0x08;
constexpr std::uint32_t kInitSprite = 0x04;
constexpr std::uint32_t kInitStream = 0x08;
constexpr std::uint32_t kInitSize = 0x0c;

// The 64-byte place record.
constexpr std::uint32_t kPlaceFlags = 0x04;
constexpr std::uint32_t kPlaceDepth = 0x08;
constexpr std::uint32_t kPlaceCharacter = 0x0c;
constexpr std::uint32_t kPlaceMatrix = 0x10; // 6 x f32
constexpr std::uint32_t kPlaceCxform = 0x28; // packed multiply, packed add
constexpr std::uint32_t kPlaceRatio = 0x30;
constexpr std::uint32_t kPlaceName = 0x34;
constexpr std::uint32_t kPlaceClipDepth = 0x38;
constexpr std::uint32_t kPlaceClipActions = 0x3c;
constexpr std::uint32_t kPlaceSize = 64;
enum PlaceFlag : std::uint32_t
{
    kPlaceMove = 0x01,
    kPlaceNewCharacter = 0x02,
    kPlaceHasMatrix = 0x04,
    kPlaceHasCxform = 0x08,
    kPlaceHasRatio = 0x10,
    kPlaceHasName = 0x20,
    kPlaceHasClipActions = 0x80,
};
// Clip actions: a count and the offset of 12-byte events.
constexpr std::uint32_t kClipCount = 0x00;
constexpr std::uint32_t kClipEvents = 0x04;
constexpr std::uint32_t kClipSize = 0x08;
constexpr std::uint32_t kEventFlags = 0x00;
constexpr std::uint32_t kEventKey = 0x04;
constexpr std::uint32_t kEventStream = 0x08;
constexpr std::uint32_t kEventSize = 12;

// Imports (16 bytes) and exports (8 bytes).
constexpr std::uint32_t kImportMovie = 0x00;
constexpr std::uint32_t kImportSymbol = 0x04;
constexpr std::uint32_t kImportCharacter = 0x08;
constexpr std::uint32_t kImportSlot = 0x0c;
constexpr std::uint32_t kImportSize = 16;
constexpr std::uint32_t kExportName = 0x00;
constexpr std::uint32_t kExportCharacter = 0x04;
constexpr std::uint32_t kExportSize = 8;
constexpr char kPackagesPrefix[] = "__Packages.";

// Action bytecode. Opcode 0 ends a stream; 0x01-0x80 carry nothing; above
// 0xb8 nothing is defined.
constexpr std::uint8_t kOpEnd = 0x00;
constexpr std::uint8_t kOpLastWithOperand = 0xb8;
enum Opcode : std::uint8_t
{
    kOpGotoFrame = 0x81,
    kOpGetUrl = 0x83,
    kOpStoreRegister = 0x87,
    kOpDefineDictionary = 0x88,
    kOpWait = 0x8a,
    kOpSetTarget = 0x8b,
    kOpGotoLabel = 0x8c,
    kOpDefineFunction2 = 0x8e,
    kOpTry = 0x8f,
    kOpWith = 0x94,
    kOpPush = 0x96,
    kOpBranchAlways = 0x99,
    kOpGetUrl2 = 0x9a,
    kOpDefineFunction = 0x9b,
    kOpBranchIfTrue = 0x9d,
    kOpCallFrame = 0x9e,
    kOpGotoFrame2 = 0x9f,
    kOpPushString = 0xa1,
    kOpPushStringDictByte = 0xa2,
    kOpPushStringDictWord = 0xa3,
    kOpPushStringGetVar = 0xa4,
    kOpPushStringGetMember = 0xa5,
    kOpPushStringSetVar = 0xa6,
    kOpPushStringSetMember = 0xa7,
    kOpStringDictByteGetVar = 0xae,
    kOpStringDictByteGetMember = 0xaf,
    kOpDictCallFuncPop = 0xb0,
    kOpDictCallFuncSetVar = 0xb1,
    kOpDictCallMethodPop = 0xb2,
    kOpDictCallMethodSetVar = 0xb3,
    kOpPushFloat = 0xb4,
    kOpPushByte = 0xb5,
    kOpPushWord = 0xb6,
    kOpPushDWord = 0xb7,
    kOpBranchIfFalse = 0xb8,
};

// What follows an opcode byte.
enum class Operand : std::uint8_t
{
    kNone,
    kAlignedU32,      // frame number, register, play flag
    kAlignedTwoTexts, // GetUrl: url, target
    kAlignedText,
    kAlignedItems, // item list: count, offset of count item-number words
    kAlignedFunction,
    kAlignedFunction2,
    kAlignedTry,
    kAlignedWith,   // length of the block that follows
    kAlignedBranch, // signed distance from the first byte after the operand
    kByte,          // unaligned unsigned or signed byte
    kWord,          // unaligned 16 bits
    kDWord,         // unaligned 32 bits (an integer or a float's bits)
};

constexpr Operand OperandOf(std::uint8_t op)
{
    switch (op)
    {
    case kOpGotoFrame:
    case kOpStoreRegister:
    case kOpGotoFrame2:
        return Operand::kAlignedU32;
    case kOpGetUrl:
        return Operand::kAlignedTwoTexts;
    case kOpDefineDictionary:
    case kOpPush:
        return Operand::kAlignedItems;
    case kOpSetTarget:
    case kOpGotoLabel:
    case kOpPushString:
    case kOpPushStringGetVar:
    case kOpPushStringGetMember:
    case kOpPushStringSetVar:
    case kOpPushStringSetMember:
        return Operand::kAlignedText;
    case kOpDefineFunction2:
        return Operand::kAlignedFunction2;
    case kOpDefineFunction:
        return Operand::kAlignedFunction;
    case kOpTry:
        return Operand::kAlignedTry;
    case kOpWith:
        return Operand::kAlignedWith;
    case kOpBranchAlways:
    case kOpBranchIfTrue:
    case kOpBranchIfFalse:
        return Operand::kAlignedBranch;
    case kOpPushStringDictByte:
    case kOpStringDictByteGetVar:
    case kOpStringDictByteGetMember:
    case kOpDictCallFuncPop:
    case kOpDictCallFuncSetVar:
    case kOpDictCallMethodPop:
    case kOpDictCallMethodSetVar:
    case kOpPushByte:
        return Operand::kByte;
    case kOpPushStringDictWord:
    case kOpPushWord:
        return Operand::kWord;
    case kOpPushFloat:
    case kOpPushDWord:
        return Operand::kDWord;
    default:
        return Operand::kNone;
    }
}

// The fixed size of an operand (the records without their arrays and body).
constexpr std::uint32_t kItemListSize = 8; // count, offset of the words
constexpr std::uint32_t kItemListCount = 0x00;
constexpr std::uint32_t kItemListWords = 0x04;
constexpr std::uint32_t kDictionaryCountMarker = 0x98765432;
constexpr std::uint32_t kDictionaryListMarker = 0x12345678;

// DefineFunction's 24-byte record; the body follows it.
constexpr std::uint32_t kFuncName = 0x00;
constexpr std::uint32_t kFuncParamCount = 0x04;
constexpr std::uint32_t kFuncParams = 0x08; // parameter-count text offsets
constexpr std::uint32_t kFuncBodyLength = 0x0c;
constexpr std::uint32_t kFuncDictCount = 0x10;
constexpr std::uint32_t kFuncDictList = 0x14;
constexpr std::uint32_t kFuncSize = 24;

// DefineFunction2's 28-byte record; the body follows it.
constexpr std::uint32_t kFunc2Name = 0x00;
constexpr std::uint32_t kFunc2ParamCount = 0x04;
constexpr std::uint32_t kFunc2ObjectCount = 0x08; // u16
constexpr std::uint32_t kFunc2Preload = 0x0a;     // u16
constexpr std::uint32_t kFunc2Params = 0x0c;      // 8-byte entries
constexpr std::uint32_t kFunc2BodyLength = 0x10;
constexpr std::uint32_t kFunc2DictCount = 0x14;
constexpr std::uint32_t kFunc2DictList = 0x18;
constexpr std::uint32_t kFunc2Size = 28;
constexpr std::uint32_t kParamRegister = 0x00; // 0: a named local
constexpr std::uint32_t kParamName = 0x04;
constexpr std::uint32_t kParamSize = 8;

// The 20-byte try record; try, catch and finally blocks follow it.
constexpr std::uint32_t kTryLength = 0x00;
constexpr std::uint32_t kTryCatchLength = 0x04;
constexpr std::uint32_t kTryFinallyLength = 0x08;
constexpr std::uint32_t kTryFlags = 0x0c;    // byte
constexpr std::uint32_t kTryRegister = 0x0f; // byte
constexpr std::uint32_t kTryCatchName = 0x10;
constexpr std::uint32_t kTrySize = 20;
enum TryFlag : std::uint8_t
{
    kTryHasCatch = 1,
    kTryHasFinally = 2,
    kTryCatchInRegister = 4,
};

// With: the length of its block.
constexpr std::uint32_t kWithSize = 4;

// The mnemonics of the assembler and the dumper; an opcode not listed is
// written "op 0xNN".
struct OpcodeName
{
    std::uint8_t op;
    const char* name;
};
constexpr OpcodeName kOpcodeNames[] = {
    {0x04, "nextframe"},
    {0x05, "prevframe"},
    {0x06, "play"},
    {0x07, "stop"},
    {0x0a, "add"},
    {0x0b, "subtract"},
    {0x0c, "multiply"},
    {0x0d, "divide"},
    {0x0e, "equals"},
    {0x0f, "lessthan"},
    {0x10, "and"},
    {0x11, "or"},
    {0x12, "not"},
    {0x13, "stringequals"},
    {0x14, "stringlength"},
    {0x15, "substring"},
    {0x17, "pop"},
    {0x18, "tointeger"},
    {0x1c, "getvariable"},
    {0x1d, "setvariable"},
    {0x20, "settarget2"},
    {0x21, "stringadd"},
    {0x22, "getproperty"},
    {0x23, "setproperty"},
    {0x24, "clonesprite"},
    {0x25, "removesprite"},
    {0x26, "trace"},
    {0x27, "startdrag"},
    {0x28, "stopdrag"},
    {0x2a, "throw"},
    {0x2b, "castop"},
    {0x2c, "implementsop"},
    {0x30, "random"},
    {0x33, "asciitochar"},
    {0x34, "gettimer"},
    {0x3a, "delete"},
    {0x3b, "delete2"},
    {0x3c, "definelocal"},
    {0x3d, "callfunction"},
    {0x3e, "return"},
    {0x3f, "modulo"},
    {0x40, "newobject"},
    {0x41, "definelocal2"},
    {0x42, "initarray"},
    {0x43, "initobject"},
    {0x44, "typeof"},
    {0x45, "targetpath"},
    {0x46, "enumerate"},
    {0x47, "add2"},
    {0x48, "lessthan2"},
    {0x49, "equals2"},
    {0x4a, "tonumber"},
    {0x4b, "tostring"},
    {0x4c, "pushduplicate"},
    {0x4d, "stackswap"},
    {0x4e, "getmember"},
    {0x4f, "setmember"},
    {0x50, "increment"},
    {0x51, "decrement"},
    {0x52, "callmethod"},
    {0x53, "newmethod"},
    {0x54, "instanceof"},
    {0x55, "enumerate2"},
    {0x56, "pushthis"},
    {0x58, "pushglobal"},
    {0x59, "push0"},
    {0x5a, "push1"},
    {0x5b, "callfuncandpop"},
    {0x5c, "callfuncsetvar"},
    {0x5d, "callmethodpop"},
    {0x5e, "callmethodsetvar"},
    {0x60, "bitand"},
    {0x61, "bitor"},
    {0x62, "bitxor"},
    {0x63, "bitlshift"},
    {0x64, "bitrshift"},
    {0x66, "strictequals"},
    {0x67, "greater"},
    {0x69, "extends"},
    {0x70, "pushthisvariable"},
    {0x71, "pushglobalvariable"},
    {0x72, "pushzerosetvar"},
    {0x73, "pushtrue"},
    {0x74, "pushfalse"},
    {0x75, "pushnull"},
    {0x76, "pushnull2"},
    {0x81, "gotoframe"},
    {0x83, "geturl"},
    {0x87, "storeregister"},
    {0x88, "definedictionary"},
    {0x8a, "wait"},
    {0x8b, "settarget"},
    {0x8c, "gotolabel"},
    {0x8e, "definefunction2"},
    {0x8f, "try"},
    {0x94, "with"},
    {0x96, "push"},
    {0x99, "branchalways"},
    {0x9a, "geturl2"},
    {0x9b, "definefunction"},
    {0x9d, "branchiftrue"},
    {0x9e, "callframe"},
    {0x9f, "gotoframe2"},
    {0xa1, "pushstring"},
    {0xa2, "pushstringdictbyte"},
    {0xa3, "pushstringdictword"},
    {0xa4, "pushstringgetvar"},
    {0xa5, "pushstringgetmember"},
    {0xa6, "pushstringsetvar"},
    {0xa7, "pushstringsetmember"},
    {0xae, "stringdictbytegetvar"},
    {0xaf, "stringdictbytegetmember"},
    {0xb0, "dictcallfuncpop"},
    {0xb1, "dictcallfuncsetvar"},
    {0xb2, "dictcallmethodpop"},
    {0xb3, "dictcallmethodsetvar"},
    {0xb4, "pushfloat"},
    {0xb5, "pushbyte"},
    {0xb6, "pushword"},
    {0xb7, "pushdword"},
    {0xb8, "branchiffalse"},
};

constexpr const char* NameOfOpcode(std::uint8_t op)
{
    for (const OpcodeName& entry : kOpcodeNames)
    {
        if (entry.op == op)
            return entry.name;
    }
    return nullptr;
}

// The first multiple of 4 at or after `at`: where an aligned operand starts.
constexpr std::uint32_t AlignUp4(std::uint32_t at)
{
    return (at + 3u) & ~3u;
}

} // namespace vurformat
