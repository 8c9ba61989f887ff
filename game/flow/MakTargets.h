// The create-a-family and create-a-person screens as the background step
// that builds them sees them: made on the background thread for the kind of
// editing the UI database asks, then handed to the game data, which loads
// their screens once the flow shows them.
#pragma once

class ERC;

namespace UI
{

class CreateAFamilyTargetBase
{
public:
    virtual ~CreateAFamilyTargetBase() = default;
    virtual void LoadMainScreen() {}
    // The screen's scene, under the UI.
    virtual void Draw(ERC* rc) { (void)rc; }
    // 0x2000 for a woman; 0 while nobody is edited.
    virtual unsigned int GetTargetTavGenderFlags() const { return 0; }
    // What the screen shows: 0 the line-up.
    virtual int GetMode() const { return 0; }
};

class CreateATavTargetBase
{
public:
    explicit CreateATavTargetBase(unsigned int kind) : mKind(kind) {}
    virtual ~CreateATavTargetBase() = default;
    // Which person the screen edits.
    unsigned int GetKind() const { return mKind; }
    virtual void LoadScreen() {}
    virtual void Draw(ERC* rc) { (void)rc; }
    // 0x2000 for a woman; 0 while nobody is edited.
    virtual unsigned int GetGenderFlags() const { return 0; }

private:
    unsigned int mKind;
};

} // namespace UI
