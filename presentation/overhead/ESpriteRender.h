// The drawing side of an object's sprite slot: the icon, wish, two-digit
// number or table sprite the slot asks for, filed into the displayed lot's
// order table as a camera-facing quad, and for a tav the 3-D skill meter
// that pops in while the selection marker steps aside.
#pragma once

#include "foundation/math/EVector.h"
#include "level/draw/ELevelDrawData.h"

class ERC;
class ERModel;
class ERShader;
class EResource;
class SpriteSlot;
class cXObject;

class ESpriteRender
{
public:
    // The defaults give full white for all four colour parts, so a picture needs a colour only
    // when it is to be tinted or faded. Three of these live in m_data for the life of the sprite.
    struct SpriteData
    {
        EVec2 size;
        EVec3 offset;
        EVec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    };

    // Skill meter states.
    enum
    {
        // Skill and repair each have their own shown, waiting, leaving and arriving value, while
        // off, marker returning and suppressed are shared. A test for one phase of the meter must
        // therefore allow for two values, such as 1 and 2 for shown.
        kMeterOff = 0,
        kSkillShown = 1,
        kRepairShown = 2,
        kSkillWaiting = 3,
        kRepairWaiting = 4,
        kSkillLeaving = 5,
        kRepairLeaving = 6,
        kMarkerReturning = 7,
        kSkillArriving = 8,
        kRepairArriving = 9,
        kMeterSuppressed = 10,
    };

    static constexpr int kSortKey = 0x4000;
    static constexpr int kSortBias = -3;
    static constexpr float kMeterFade = 0.3f;
    static constexpr float kPopPeak = 0.21f;
    static constexpr const char* kMeterModelName = "SKILLMETER";
    static constexpr const char* kNoSpriteShader = "SHD_____";

    explicit ESpriteRender(cXObject* object);
    virtual ~ESpriteRender();
    // Copying is barred because a sprite holds raw model and shader pointers, and the manager
    // deletes each list entry as the single holder of its sprite.
    ESpriteRender(const ESpriteRender&) = delete;
    ESpriteRender& operator=(const ESpriteRender&) = delete;

    void Update();
    void SetSprite();
    void DrawIntoOrderTable();
    void DrawDirectly(ERC* rc);
    // Static, since an order table entry stores a plain function pointer. It gets no object of its
    // own and has to work from the entry it is handed.
    static void SpriteRenderOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

    void SetSkillMeterState(int request);
    void UpdateSkillMeter();
    // This overload hands results back through both vectors as well as its return value, so
    // callers must pass real variables.
    float UpdateSkillMeter(EVec3& inner, EVec3& outer);
    void DrawSkillMeter(ERC* rc);

    void SetSkillmeterValue(float value) { m_meterValue = value; }
    // Only sets a flag. The manager deletes the sprite in its next sweep, so marking is possible
    // while the list is being walked.
    void Mark() { m_marked = 1; }
    // The manager answers this flag by calling SetSprite in its sweep, unless the sprite is marked
    // too, in which case it is deleted instead.
    void MarkAsNew() { m_new = 1; }
    void DeleteShaders();

    bool IsMarked() const { return m_marked != 0; }
    bool IsNew() const { return m_new != 0; }
    int GetMeterState() const { return m_meterState; }
    float GetMeterValue() const { return m_meterValue; }
    float GetMeterTimer() const { return m_meterTimer; }
    ERModel* GetMeterModel() const;
    // The manager finds sprites by comparing this pointer, not by looking into the object.
    cXObject* GetObject() const { return m_object; }
    unsigned int GetMainShaderId() const { return m_mainShaderId; }
    unsigned int GetSecondShaderId() const { return m_secondShaderId; }
    unsigned int GetThirdShaderId() const { return m_thirdShaderId; }
    unsigned int GetOnesShaderId() const { return m_onesShaderId; }
    unsigned int GetTensShaderId() const { return m_tensShaderId; }
    // There is no range check: i must be 0, 1 or 2.
    const SpriteData& GetData(int i) const { return m_data[i]; }
    const EVec3& GetPosition() const { return m_position; }
    // The entry is part of the sprite, so the reference ends with the sprite.
    const EOrderTableData& GetEntry() const { return m_entry; }

    // The ten digit pictures "SEVEN_SEGMENT_0" to "_9", made once.
    static unsigned int gValueIndexShaders[10];
    static void InitValueIndexShaders();

private:
    SpriteSlot* GetSlot() const;
    bool ComputeAnchor(EVec3& anchor) const;
    bool SetUpRect(ERC* rc, const EVec3& centre, float width, float height, SpriteData& data);
    bool SetUpDoubleRect(ERC* rc, const EVec3& centre, float width, float height, ERShader* tens, ERShader* ones,
                         SpriteData& data);
    void ReleaseMeterModel();
    void TakeMeterModel();
    void Attach(bool on);
    void EnterState(int state);

    unsigned char m_marked = 0;
    unsigned char m_new = 0;
    int m_meterState = kMeterOff;
    float m_meterValue = 0.0f;
    float m_meterTimer = 0.0f;
    EResource* m_meterModel = nullptr;
    cXObject* m_object = nullptr;
    unsigned int m_mainShaderId = 0;
    ERShader* m_mainShader = nullptr;
    unsigned int m_secondShaderId = 0;
    ERShader* m_secondShader = nullptr;
    unsigned int m_thirdShaderId = 0;
    ERShader* m_thirdShader = nullptr;
    ERShader* m_onesShader = nullptr;
    unsigned int m_onesShaderId = 0;
    ERShader* m_tensShader = nullptr;
    unsigned int m_tensShaderId = 0;
    SpriteData m_data[3];
    EOrderTableData m_entry;
    EVec3 m_position;
};
