// The movie's side of the UIDB store: the variables "uidb:<type>:<name>",
// read and written through the router. Only the first letter of the type
// counts: i an integer, f a float, s a text.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class UIDBTarget : public UIObjectBase
{
public:
    static constexpr char kPrefix[] = "uidb:";
    // The type and the name each come in fewer characters than this; a
    // longer one is no record.
    static constexpr int kPartSize = 128;
    // An integer's or a float's answer.
    static constexpr int kNumberAnswerSize = 32;
    // A text's answer, in UTF-8.
    static constexpr int kTextAnswerSize = 8192;

    UIDBTarget();
    ~UIDBTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
};
