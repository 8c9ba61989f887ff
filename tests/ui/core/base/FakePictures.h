// Pictures for the named-picture tests: a picture is a number; it arrives
// when the test says, states change when the test says, and every reference
// taken and given back is counted by id.
#pragma once

#include "simulation/objects/catalog/ObjSelector.h"
#include "ui/core/base/UI2D.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace uitest
{

class FakePictures : public UIPictureSource
{
public:
    struct Picture
    {
        unsigned int id = 0;
        bool multi = false;
        int current = 0;
        int target = -1;
        // Advances still to go before a requested state is reached.
        int stepsLeft = 0;
        bool refuse = false;
    };

    // A picture of that id is on the disc; `arrived` says whether it is in
    // memory already.
    Picture& Add(unsigned int id, bool arrived, bool multi = false)
    {
        Picture& p = mPictures[id];
        p.id = id;
        p.multi = multi;
        if (arrived)
            mArrived.insert(id);
        return p;
    }
    void Arrive(unsigned int id) { mArrived.insert(id); }
    ERShader* Of(unsigned int id) { return reinterpret_cast<ERShader*>(&mPictures.at(id)); }
    int Refs(unsigned int id) const
    {
        auto it = mRefs.find(id);
        return it == mRefs.end() ? 0 : it->second;
    }

    ERShader* AddRef(unsigned int id) override
    {
        if (!mPictures.count(id))
            return nullptr;
        ++mRefs[id];
        return Of(id);
    }
    ERShader* AddRefAsync(unsigned int id) override
    {
        if (!mPictures.count(id))
            return nullptr;
        ++mRefs[id];
        return mArrived.count(id) ? Of(id) : nullptr;
    }
    ERShader* GetIfArrived(unsigned int id) override
    {
        return mPictures.count(id) && mArrived.count(id) ? Of(id) : nullptr;
    }
    void AddRef(ERShader* picture) override { ++mRefs[P(picture).id]; }
    void DelRef(ERShader* picture) override { --mRefs[P(picture).id]; }
    void DelRefAsync(unsigned int id) override { --mRefs[id]; }
    void AddRefId(unsigned int id) override { ++mRefs[id]; }
    void DelRefId(unsigned int id) override { --mRefs[id]; }
    bool SupportsMultiShaderStates(ERShader* picture) override { return P(picture).multi; }
    bool SetShaderASyncForState(ERShader* picture, int state) override
    {
        Picture& p = P(picture);
        if (p.refuse)
            return false;
        if (p.current != state && p.target != state)
        {
            p.target = state;
            p.stepsLeft = stepsPerChange;
        }
        return true;
    }
    bool IsStateChangePending(ERShader* picture) override { return P(picture).target >= 0; }
    void Advance(ERShader* picture) override
    {
        Picture& p = P(picture);
        if (p.target >= 0 && --p.stepsLeft <= 0)
        {
            p.current = p.target;
            p.target = -1;
        }
    }
    int GetCurrentState(ERShader* picture) override { return P(picture).current; }
    unsigned int GetMultiShaderStateID(ERShader* picture, int state) override
    {
        return P(picture).id * 100 + static_cast<unsigned int>(state);
    }
    // A thumbnail's picture is numbered by its first texel and palette byte
    // (kThumbnailPictures plus them), in memory at once.
    ERShader* MakeThumbnailPicture(const SelectorThumbnail& thumbnail) override
    {
        if (refuseThumbnails)
            return nullptr;
        const unsigned int id = ThumbnailPictureId(thumbnail);
        Add(id, true);
        ++mRefs[id];
        return Of(id);
    }
    static unsigned int ThumbnailPictureId(const SelectorThumbnail& thumbnail)
    {
        return kThumbnailPictures + thumbnail.texels[0] * 256u + thumbnail.palette[0];
    }

    int stepsPerChange = 2;
    bool refuseThumbnails = false;
    static constexpr unsigned int kThumbnailPictures = 0x70000000;

private:
    static Picture& P(ERShader* picture) { return *reinterpret_cast<Picture*>(picture); }

    std::map<unsigned int, Picture> mPictures;
    std::set<unsigned int> mArrived;
    std::map<unsigned int, int> mRefs;
};

} // namespace uitest

namespace uitest
{

// The pictures under the objects' picture table in every test of this
// program (so that no test reaches the game's shader manager): only the
// blank picture, in memory.
inline FakePictures& DefaultPictures()
{
    static FakePictures pictures;
    return pictures;
}

} // namespace uitest
