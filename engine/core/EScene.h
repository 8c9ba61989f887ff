// Light sets, and the one global scene that holds a light set, a look-at
// matrix and a position.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>

struct EAmbLight
{
    EVec3 colour;
    std::uint32_t word = 0; // kept with the colour; nothing reads it here
};

struct EDirLight
{
    EVec3 colour;
    EVec3 direction;
};

struct EPointLight
{
    EVec3 colour;
    float value = 0.0f;
    EVec3 position;
    std::uint32_t word = 0;
};

struct ELights
{
    static constexpr int kMaxDirLights = 4;
    static constexpr int kMaxPointLights = 4;

    EAmbLight ambient;
    EDirLight dirLights[kMaxDirLights];
    EPointLight pointLights[kMaxPointLights];
    int numDirLights = 0;
    int numPointLights = 0;
};

class EScene
{
public:
    EScene();
    virtual ~EScene();
    EScene(const EScene&) = delete;
    EScene& operator=(const EScene&) = delete;

    // Copies the set's counts, ambient light and the lights in use; the
    // scene's lights beyond them keep their values. Null turns the lights
    // off: both counts 0 and a black ambient colour.
    void SetLights(const ELights* lights);
    void SetLookAt(const EMat4& lookAt) { mLookAt = lookAt; }
    void SetPos(const EVec3& position) { mPosition = position; }

    const ELights& GetLights() const { return mLights; }
    const EMat4& GetLookAt() const { return mLookAt; }
    const EVec3& GetPos() const { return mPosition; }

private:
    ELights mLights;
    EMat4 mLookAt;
    EVec3 mPosition;
};

extern EScene _scene;
extern EScene* _pScene;
