// The object classes with every built-in of builtin/ installed, for one
// test, and a way to call a built-in method as the interpreter would: the
// arguments stand on a stack the method reads from, argument 0 first.
#pragma once

#include "tests/uiplayer/object/PlayerObjects.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PlayerBuiltins : public PlayerObjects
{
protected:
    void SetUp() override
    {
        PlayerObjects::SetUp();
        ASSERT_TRUE(VurBuiltinObjectsInitialize());
        VurSetStackReader([](int i) -> VurValue* {
            std::vector<VurValue*>& arguments = Arguments();
            return i >= 0 && i < static_cast<int>(arguments.size()) ? arguments[static_cast<std::size_t>(i)] : nullptr;
        });
    }
    void TearDown() override
    {
        VurSetStackReader(nullptr);
        Arguments().clear();
        VurBuiltinObjectsShutdown();
        PlayerObjects::TearDown();
    }

    static std::vector<VurValue*>& Arguments()
    {
        static std::vector<VurValue*> arguments;
        return arguments;
    }

    static VurValue* Member(VurValue* self, const char* name)
    {
        const QZStringC text(name);
        return self->objectMemberLookup(self, &text);
    }

    static bool SetMember(VurValue* self, const char* name, VurValue* value)
    {
        const QZStringC text(name);
        return self->objectMemberSet(self, &text, value);
    }

    // Looks the method up on `self` and calls it with `self` as this; null
    // when the member is no built-in function.
    static VurValue* Call(VurValue* self, const char* method, std::vector<VurValue*> arguments = {})
    {
        VurValue* function = Member(self, method);
        EXPECT_TRUE(function && function->isNativeFunction()) << method;
        if (!function || !function->isNativeFunction())
            return nullptr;
        return CallFunction(function, self, std::move(arguments));
    }

    static VurValue* CallFunction(VurValue* function, VurValue* self, std::vector<VurValue*> arguments)
    {
        // Held as the operand stack holds them, for the length of the call.
        for (VurValue* a : arguments)
            a->AddRef();
        std::vector<VurValue*> saved = Arguments();
        Arguments() = arguments;
        VurValue* result =
            static_cast<VurNativeFunction*>(function)->Function()(self, static_cast<int>(arguments.size()));
        Arguments() = saved;
        for (VurValue* a : arguments)
            a->Release();
        return result;
    }

    // "type text": "i:3", "f:2.5", "s:abc", "b:true", "undefined", "null".
    static std::string Shown(const VurValue* value)
    {
        if (!value)
            return "null";
        if (value->isUndefined())
            return "undefined";
        QZStringC text;
        value->toString(text);
        const char* type = "o:";
        if (value->isInteger())
            type = "i:";
        else if (value->isFloat())
            type = "f:";
        else if (value->isString())
            type = "s:";
        else if (value->isBoolean())
            type = "b:";
        else if (value->isArray())
            type = "a:";
        return type + std::string(text.c_str());
    }

    static VurValue* I(int n) { return VurInteger::Create(n); }
    static VurValue* F(float x) { return VurFloat::Create(x); }
    static VurValue* S(const char* text) { return VurString::Create(text); }
};
