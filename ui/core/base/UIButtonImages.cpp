/*
 * Holds one shared table that maps a button index to a resource id, a shader pointer and a minimum
 * size. Startup computes the ids and requests the pictures, GetButtonShader looks a shader up when
 * it is first wanted, and Shutdown gives the requests back. The static getters answer null or 0
 * when there is no instance.
 */
#include "ui/core/base/UIButtonImages.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"

UIButtonImages* UIButtonImages::spInstance = nullptr;

// The position in the table is the index callers pass, so entries must not be reordered. Some
// names occur more than once; each occurrence is requested and released separately, which keeps
// the counts even.
const char* const UIButtonImages::kPictureNames[kCount] = {
    "BUTTON_WII_Z",       "BUTTON_WII_B",         "BUTTON_WII_ANALOG",      "BUTTON_WII_DPAD",   "BUTTON_WII_DPAD",
    "BUTTON_WII_MINUS",   "BUTTON_WII_PLUS",      "BUTTON_WII_1",           "BUTTON_WII_2",      "BUTTON_WII_BANALOG",
    "BUTTON_WII_DPADD",   "BUTTON_WII_CMINUS",    "BUTTON_WII_C",           "BUTTON_WII_2",      "BUTTON_WII_CA",
    "BUTTON_WII_DPADU",   "BUTTON_WII_ZDPAD",     "BUTTON_WII_ANALOG",      "BUTTON_WII_DPADL",  "BUTTON_WII_B",
    "BUTTON_WII_DPADR",   "BUTTON_WII_DPADL",     "BUTTON_WII_DPADR",       "BUTTON_WII_DPADL",  "BUTTON_WII_DPADR",
    "BUTTON_WII_DPADU",   "BUTTON_WII_DPADD",     "BUTTON_WII_A",           "WII_ICON_PAUSE",    "WII_ICON_TOOLS",
    "WII_ICON_INVENTORY", "WII_ICON_TAVSWITCHER", "WII_ICON_RELATIONSHIPS", "WII_ICON_DAYTIMER", "BUTTON_WII_SMALL_C",
};

UIButtonImages::UIButtonImages()
{
    for (int i = 0; i < kCount; ++i)
        mMinSizes[i] = kMinSize;
    // The pictures of two controls side by side.
    for (int wide : {4, 9, 11})
        mMinSizes[wide] = kWideMinSize;
}

void UIButtonImages::DefineIDs()
{
    for (int i = 0; i < kCount; ++i)
        mIds[i] = EResourceManager::CalcId(kPictureNames[i]);
}

void UIButtonImages::AddRefAll()
{
    for (unsigned int id : mIds)
        _shaderman.AddRefAsync(id);
}

void UIButtonImages::DelRefAll()
{
    // Released by id, which also covers pictures that have not arrived yet.
    for (unsigned int id : mIds)
        _shaderman.DelRefAsync(id, kDelRefDefault);
    // The cached pointers hold no references of their own, so they must not be used once the
    // requests are given back.
    for (ERShader*& shader : mShaders)
        shader = nullptr;
}

void UIButtonImages::Startup()
{
    if (!spInstance)
        spInstance = new UIButtonImages;
    // The ids must be set before AddRefAll, which requests by them.
    spInstance->DefineIDs();
    // A second system load asks for nothing more: one reference is held.
    if (!spInstance->mReferenced)
        spInstance->AddRefAll();
    spInstance->mReferenced = true;
}

void UIButtonImages::Shutdown()
{
    if (!spInstance)
        return;
    if (spInstance->mReferenced)
        spInstance->DelRefAll();
    spInstance->mReferenced = false;
    delete spInstance;
    spInstance = nullptr;
}

ERShader* UIButtonImages::GetButtonShader(int index)
{
    if (!spInstance || index < 0 || index >= kCount)
        return nullptr;
    ERShader*& cached = spInstance->mShaders[index];
    // A null result is not final: while the picture is still loading, the next call looks it up
    // again.
    if (!cached)
        cached = static_cast<ERShader*>(_shaderman.GetRef(spInstance->mIds[index]));
    return cached;
}

float UIButtonImages::GetButtonMinSize(int index)
{
    // An index outside the table gets 0 as well.
    if (!spInstance || index < 0 || index >= kCount)
        return 0.0f;
    return spInstance->mMinSizes[index];
}
