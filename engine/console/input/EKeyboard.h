// The keyboard interface. On this console the only keyboard behaviour is a
// hold flag that lets one user at a time claim the keyboard.
#pragma once

class EKeyboard
{
public:
    EKeyboard() = default;
    virtual ~EKeyboard();
    EKeyboard(const EKeyboard&) = delete;
    EKeyboard& operator=(const EKeyboard&) = delete;

    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual bool Reserved4() { return false; }
    virtual bool Reserved5() { return false; }
    virtual bool Reserved6() { return false; }
    virtual bool Reserved7() { return false; }
    virtual void Reserved8() {}
    virtual bool GetKeyboardState() { return mHeld; }
    // False when already held.
    virtual bool HoldKeyboard();
    // False when not held.
    virtual bool ReleaseKeyboard();

private:
    bool mHeld = false;
};

class ENgcKeyboard : public EKeyboard
{
public:
    ENgcKeyboard();
    ~ENgcKeyboard() override;
};

extern EKeyboard* _pKeyboard;
extern ENgcKeyboard _ngcKeyboard;
