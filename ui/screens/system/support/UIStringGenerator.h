// A set of numbered text keys made once from one pattern ("day_%s" with 8
// keys of one digit: "day_0" to "day_7"), so that a screen can look its keys
// up by index instead of printing them every frame.
#pragma once

// The value zero-padded to `digits` digits. `out` holds the larger of
// `digits` and 11 characters (any int) and the terminator.
void FillNumberField(char* out, int value, int digits);
inline constexpr int kNumberFieldSize = 32;

class UIStringGenerator
{
public:
    UIStringGenerator() = default;
    UIStringGenerator(const char* pattern, int count, int digits);
    ~UIStringGenerator();
    UIStringGenerator(const UIStringGenerator&) = delete;
    UIStringGenerator& operator=(const UIStringGenerator&) = delete;

    // Replaces the keys made before.
    void GenerateString(const char* pattern, int count, int digits);
    void DeleteString();

    // Null for an index outside 0 .. count - 1.
    const char* GetString(int i) const;
    const char* operator[](int i) const { return GetString(i); }
    int GetCount() const { return mCount; }

private:
    char** mStrings = nullptr;
    int mCount = 0;
};
