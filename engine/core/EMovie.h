// A full-screen movie player as the engine sees it. The graphics device
// makes the console's player; the movie resource drives it.
#pragma once

class EFile;

class EMovie
{
public:
    EMovie() = default;
    EMovie(const EMovie&) = delete;
    EMovie& operator=(const EMovie&) = delete;

    // start: the movie's byte position in the movie archive; size: its
    // length; word: the movie manager's, unused. Answers 1 when the movie can
    // play, 0 when it cannot.
    virtual int Load(EFile* file, unsigned int start, unsigned int size, unsigned int word)
    {
        (void)file;
        (void)start;
        (void)size;
        (void)word;
        return 0;
    }
    virtual void Start(int x, int y)
    {
        mX = x;
        mY = y;
    }
    virtual void Stop() {}
    virtual void Reserved3() {}
    virtual bool IsFinished() { return true; }
    // While the movie plays, sends its current frame through the device's
    // immediate context; a finished movie opens no context.
    virtual void Update();
    virtual ~EMovie() = default;

    int GetX() const { return mX; }
    int GetY() const { return mY; }
    // The frame number drawn last; -1 before any.
    int GetLastFrame() const { return mLastFrame; }

protected:
    int mX = 0;
    int mY = 0;
    int mLastFrame = -1;
};
