/*
 * Serves a movie's reads and writes of named store values by splitting the variable name into a
 * type and a key and calling the matching UIDB accessor. Values cross as text: numbers are printed
 * and parsed, strings converted between UTF-16 and UTF-8. Both directions share one parser, but a
 * write demands exactly two separators while a read does not check their count. Answers are
 * allocated with TavsVurMalloc and handed to the caller.
 */
#include "ui/core/text/UIDBTarget.h"

#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/text/UIDB.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// The buffers start zeroed and the parser stores at most kPartSize - 1 characters, so both parts
// are terminated at any point.
struct UIDBName
{
    char type[UIDBTarget::kPartSize] = {};
    char key[UIDBTarget::kPartSize] = {};
    int separators = 0;
    // A part did not fit its buffer.
    bool tooLong = false;
};

// The type is what lies between the first and the second ':', the key
// everything after the second; every ':' counts, and those after the second
// stay in the key, which then names no record.
UIDBName ParseUIDBName(const char* name)
{
    UIDBName parsed;
    int typeLength = 0;
    int keyLength = 0;
    for (const char* c = name; *c; ++c)
    {
        // "uidb:i:hours" gives type "i" and key "hours". In "uidb:i:a:b" the third ':' fails this
        // test and is stored, giving key "a:b" and a count of 3.
        if (*c == ':' && ++parsed.separators <= 2)
            continue;
        if (parsed.separators == 0)
            continue;
        char* part = parsed.separators == 1 ? parsed.type : parsed.key;
        int& length = parsed.separators == 1 ? typeLength : keyLength;
        if (length + 1 >= UIDBTarget::kPartSize)
        {
            parsed.tooLong = true;
            break;
        }
        part[length++] = *c;
    }
    return parsed;
}

} // namespace

UIDBTarget::UIDBTarget()
{
    BindCallbacks();
    SetName("UIDBTarget");
    UIObjectBaseInit();
    InstallGetVariableCommand(kPrefix);
    InstallSetVariableCommand(kPrefix);
}

UIDBTarget::~UIDBTarget()
{
    UIObjectBaseClean();
}

char* UIDBTarget::GetVariable(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const UIDBName parsed = ParseUIDBName(name);
    if (parsed.tooLong)
        return nullptr;
    switch (parsed.type[0])
    {
    case UIDBData::kTypeInt:
    case UIDBData::kTypeFloat:
    {
        // A key without a record still gets an answer here, "0" or "0.000000", while a missing
        // text gives null.
        auto* answer = static_cast<char*>(TavsVurMalloc(kNumberAnswerSize));
        if (parsed.type[0] == UIDBData::kTypeInt)
            Snprintf(answer, kNumberAnswerSize, "%d", UIDB::UIDBGetInt(parsed.key));
        else
            Snprintf(answer, kNumberAnswerSize, "%f", static_cast<double>(UIDB::UIDBGetFloat(parsed.key)));
        return answer;
    }
    case UIDBData::kTypeString:
        if (const unsigned short* text = UIDB::UIDBGetString(parsed.key))
        {
            // A record's 63 units take at most 189 bytes of UTF-8 plus the terminator, well within
            // this buffer.
            auto* answer = static_cast<char*>(TavsVurMalloc(kTextAnswerSize));
            QZ::StdC::CopyUCS2ToUTF8(text, -1, answer, kTextAnswerSize);
            return answer;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

void UIDBTarget::SetVariable(const char* name, const char* value)
{
    if (!name || !*name || !value)
        return;
    const UIDBName parsed = ParseUIDBName(name);
    if (parsed.tooLong || parsed.separators != 2 || !parsed.type[0] || !parsed.key[0])
        return;
    switch (parsed.type[0])
    {
    case UIDBData::kTypeInt:
    {
        // Stays 0 when no number can be read, so "abc" writes 0, while "12px" writes 12.
        int number = 0;
        std::sscanf(value, "%d", &number);
        UIDB::UIDBSetInt(parsed.key, number);
        break;
    }
    case UIDBData::kTypeFloat:
        UIDB::UIDBSetFloat(parsed.key, std::strtof(value, nullptr));
        break;
    case UIDBData::kTypeString:
    {
        // The movie's text is UTF-8; the record keeps what fits.
        unsigned short text[UIDB::kStringUnits];
        QZ::StdC::CopyUTF8ToUCS2(value, -1, text, UIDB::kStringUnits);
        UIDB::UIDBSetString(parsed.key, text);
        break;
    }
    default:
        break;
    }
}
