// What the create-object primitive hands on when a person brings a baby into
// the world: the town keeps the newborn's records (household, parents,
// siblings, moods, naming), so it installs its bookkeeping here.
#pragma once

class cXObject;

class BirthHook
{
public:
    virtual ~BirthHook();
    // `mother` made `baby`, a new object that is a baby. The default keeps
    // nothing.
    virtual void OnBirth(cXObject* /*mother*/, cXObject* /*baby*/) {}
};

BirthHook& GetBirthHook();
// Null restores the default.
void SetBirthHook(BirthHook* hook);
