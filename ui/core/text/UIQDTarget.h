// The movie's quick-data texts, "qd:<table>:<unused>:<key>", and the tag
// substitution that fills live values into any UI text. A text holding '{'
// has only its brace forms replaced: "{0.TavFirstName}" the player's first
// name, "{1.…}" and "{2.…}" the caller's two extra texts. Any other text
// has its angle tags ("<money>", "<hours24>", ...) replaced, most of them
// by UIDB records.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class UIQDTarget : public UIObjectBase
{
public:
    static constexpr char kPrefix[] = "qd:";
    // Shorter names name no text.
    static constexpr int kShortestName = 7;
    // A table name and a key each fit in this many characters.
    static constexpr int kPartSize = 128;
    // The buffers of a movie's answer, in bytes.
    static constexpr int kAnswerSize = 8192;
    // The substitution builds its result in this many units; longer results
    // are cut there, the last unit the terminator.
    static constexpr int kScratchUnits = 4096;

    UIQDTarget();
    ~UIQDTarget() override;

    // The table's text after substitution, in UTF-8: empty for a table the
    // movie may not read or a key without text; null for a name too short.
    char* GetVariable(const char* name) override;

    // The table's text, not copied (it lives in the language's tables); null
    // for a name too short, a table not listed or a key without text.
    static const unsigned short* GetQuickdataText(const char* name);

    // Replaces the text's tags in place. `capacity` is what the text's buffer
    // holds in units, the terminator included: the result is cut to fit it.
    // A null extra text puts nothing in its form's place. True when anything
    // was replaced; the text is left alone when nothing was.
    static bool UIQDSubstitutionStrings(unsigned short* text, int capacity, const unsigned short* first,
                                        const unsigned short* second);
};
