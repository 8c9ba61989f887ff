// A counted handle on a resource. Assigning a raw pointer adopts the
// reference its manager handed out; copying adds one; releasing, assigning
// over and destroying drop one.
#pragma once

template <typename T>
class TRPtr
{
public:
    TRPtr() = default;
    TRPtr(const TRPtr& other) : mpResource(other.mpResource)
    {
        if (mpResource)
            mpResource->AddRef();
    }
    ~TRPtr() { Release(); }

    TRPtr& operator=(const TRPtr& other)
    {
        if (this != &other)
        {
            T* old = mpResource;
            mpResource = other.mpResource;
            if (mpResource)
                mpResource->AddRef();
            if (old)
                old->DelRef();
        }
        return *this;
    }

    // The pointer's reference becomes the handle's.
    TRPtr& operator=(T* adopted)
    {
        T* old = mpResource;
        mpResource = adopted;
        if (old)
            old->DelRef();
        return *this;
    }

    void Release()
    {
        T* old = mpResource;
        mpResource = nullptr;
        if (old)
            old->DelRef();
    }

    T* Get() const { return mpResource; }
    T* operator->() const { return mpResource; }
    T& operator*() const { return *mpResource; }
    explicit operator bool() const { return mpResource != nullptr; }

private:
    T* mpResource = nullptr;
};
