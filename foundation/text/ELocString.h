// A handle on a localised 16-bit text: the key it was asked for and the text
// it resolved to. Owns neither.
#pragma once

class ELocString
{
public:
    ELocString() = default;

    // Sets the key and clears the text.
    void SetPtrKey(const char* key);
    // Clears the key and takes the text from the slot; a null slot gives no
    // text.
    void SetPtr(const unsigned short* const* slot);

    const char* GetKey() const { return key; }
    // Never null: the text when it is set and not empty, else a shared empty
    // text.
    const unsigned short* c_str() const;

    const char* key = nullptr;
    const unsigned short* text = nullptr;
};
