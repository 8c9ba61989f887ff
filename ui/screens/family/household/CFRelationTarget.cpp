/*
 * Drives the Flash screen on which the player sets who is parent, partner, child or sibling of
 * whom. The movie reports highlights and choices through SetVariable; these are parsed, change the
 * selection or the family tree, and end in a call that makes the movie ask for its values again.
 * The tree holds the ties of the persons, while m_relations holds three sets of button bits
 * derived for the person now selected. One button stands for one person and one kind of tie, so
 * the bits must be worked out again whenever the selection or the tree changes.
 */
#include "ui/screens/family/household/CFRelationTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "game/globals/EGlobal.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <cstdlib>
#include <cstring>

namespace UI
{

namespace
{

constexpr const char* kRscMoviePath = "_root.RSC";
// A name the movie sends needs an entry here, which the constructor installs, and a branch in
// SetVariable. The list below pairs with GetVariable in the same way.
constexpr const char* kRscSetNames[] = {"qlm7_relationship_connection_ready", "RSC_Highlight", "RSC_Choice",
                                        "RSC_mouseOver", "RSC_mouseOut"};
constexpr const char* kRscGetNames[] = {"RSC_exists", "RSC_lvl0_selected", "RSC_relationship_selected",
                                        "RSC_continue_selected", "RSC_lvl0_maxTavs"};
// Indexed by kind, like kKindTitles below, so both tables must keep the same order.
constexpr const char* kKindTitleNames[CFRelationTarget::kNumKinds] = {"RSC_tav_parent", "RSC_tav_partner",
                                                                      "RSC_tav_child", "RSC_tav_sibling"};
// By kind, for a selected man and a selected woman.
constexpr const char* kKindTitles[CFRelationTarget::kNumKinds][2] = {{"RSC_hisParent", "RSC_herParent"},
                                                                     {"RSC_hisPartner", "RSC_herPartner"},
                                                                     {"RSC_hisChild", "RSC_herChild"},
                                                                     {"RSC_hisSibling", "RSC_herSibling"}};

bool StartsWith(const char* value, const char* prefix)
{
    return std::strncmp(value, prefix, std::strlen(prefix)) == 0;
}

// Copies up to the terminating zero but not the zero itself, so pieces can be joined; the caller
// ends the text. Null adds nothing.
void Append(std::vector<unsigned short>& out, const unsigned short* text)
{
    for (const unsigned short* p = text; p && *p; ++p)
        out.push_back(*p);
}

} // namespace

CFRelationTarget::CFRelationTarget()
{
    BindCallbacks();
    SetName("CFRelationTarget");
    UIObjectBaseInit();
    // The names are generated before the install calls below, which register these very strings.
    m_tavIcons.GenerateString("RSC_lvl0Icon_%s", kMaxTavs, 1);
    m_tavTitles.GenerateString("RSC_lvl0_title_%s", kMaxTavs, 1);
    m_relationIcons.GenerateString("RSC_relationshipIcon_%s", kNumButtons, 1);
    m_relationEnable.GenerateString("RSC_relationshipEnable_%s", kNumButtons, 1);
    m_relationActive.GenerateString("RSC_relationshipActive_%s", kNumButtons, 1);
    for (const char* name : kRscSetNames)
        InstallSetVariableCommand(name);
    for (const char* name : kRscGetNames)
        InstallGetVariableCommand(name);
    for (int i = 0; i < kNumButtons; ++i)
    {
        InstallGetVariableCommand(m_relationEnable[i]);
        InstallGetVariableCommand(m_relationActive[i]);
    }
    for (int i = 0; i < kMaxTavs; ++i)
        InstallGetLocalizableCommand(m_tavTitles[i]);
    for (const char* name : kKindTitleNames)
        InstallGetLocalizableCommand(name);
    InstallUpdate(kUpdatePriority);
    // Loading the screen comes last, when the commands its movie uses are installed.
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreenId);
}

CFRelationTarget::~CFRelationTarget()
{
    // The list holds bare pointers to nodes that m_nodes owns, so it is emptied first.
    m_tavList.Clear();
    m_nodes.clear();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreenId);
    UIObjectBaseClean();
}

std::unique_ptr<UIObjectBase> CFRelationTarget::Make(CreateAFamilyTarget&)
{
    return std::make_unique<CFRelationTarget>();
}

// Buttons are numbered kind by kind: person 2 of kind 1 is button kMaxTavs + 2. Only the sum is
// checked, so tav must be below kMaxTavs or it lands in the next kind; a sum out of range gives 0,
// which is also a real button.
int CFRelationTarget::GetButtonIndex(int tav, int kind)
{
    const int button = tav + kMaxTavs * kind;
    return button < 0 || button >= kNumButtons ? 0 : button;
}

// The inverse of GetButtonIndex: button kMaxTavs + 2 gives kind 1 and person 2. Past the last
// kind, kind is held at the last one and tav comes out as kMaxTavs or more.
void CFRelationTarget::SplitButtonIndex(int button, int& tav, int& kind)
{
    kind = button / kMaxTavs;
    if (kind > kNumKinds - 1)
        kind = kNumKinds - 1;
    tav = button - kMaxTavs * kind;
}

void CFRelationTarget::SetBit(std::uint32_t& bits, int button, bool on)
{
    // Shifting by a negative count or by the width of the word or more is undefined, so such
    // buttons are ignored.
    if (button < 0 || button >= kNumButtons)
        return;
    if (on)
        bits |= 1u << button;
    else
        bits &= ~(1u << button);
}

// The enabled bit depends on the button's own person and is set once in AddTavToList; the
// unavailable bit depends on who is selected. A button is offered only when both agree.
bool CFRelationTarget::IsRelationValid(int button) const
{
    return Bit(m_relations.enabled, button) && !Bit(m_relations.unavailable, button);
}

bool CFRelationTarget::IsRelationActive(int button) const
{
    return Bit(m_relations.active, button);
}

void CFRelationTarget::CallMovie(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kRscMoviePath, 0, nullptr);
}

void CFRelationTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // Here varcmp is true on a match, unlike strcmp. When the movie reports ready, the whole menu
    // is sent to it.
    if (varcmp(name, "qlm7_relationship_connection_ready"))
    {
        SetFlashReady(kScreenId);
        FirstUpdate();
    }
    else if (varcmp(name, "RSC_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "RSC_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "RSC_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "RSC_mouseOut"))
        OnMouseOut();
    else
        MouseEventBase::SetVariable(name, value);
}

char* CFRelationTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "RSC_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "RSC_lvl0_selected"))
        return NewNumberAnswer(m_input.selectedTav);
    // This question has a side effect: the answer is stored as the selected relation.
    if (varcmp(name, "RSC_relationship_selected"))
        return NewNumberAnswer(GetFirstValidRelationSelected());
    if (varcmp(name, "RSC_continue_selected"))
        return NewMovieAnswer("0");
    if (varcmp(name, "RSC_lvl0_maxTavs"))
        return NewNumberAnswer(static_cast<int>(m_tavList.Size()));
    for (int i = 0; i < kNumButtons; ++i)
    {
        if (varcmp(name, m_relationEnable[i]))
            return NewMovieAnswer(IsRelationValid(i) ? "1" : "0");
        if (varcmp(name, m_relationActive[i]))
            return NewMovieAnswer(IsRelationActive(i) ? "1" : "0");
    }
    return MouseEventBase::GetVariable(name);
}

unsigned short* CFRelationTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < kMaxTavs; ++i)
    {
        if (!varcmp(name, m_tavTitles[i]))
            continue;
        std::vector<unsigned short> title;
        // A slot without a person answers with an empty title and does not fall through to the
        // base class.
        if (const FamilyNode* node = GetNode(i))
        {
            Append(title, node->firstName);
            title.push_back(' ');
            Append(title, node->lastName);
        }
        title.push_back(0);
        return NewExactTextAnswer(title.data());
    }
    for (int kind = 0; kind < kNumKinds; ++kind)
    {
        if (!varcmp(name, kKindTitleNames[kind]))
            continue;
        const FamilyNode* selected = GetNode(m_input.selectedTav);
        // With nobody selected the male titles are used.
        const bool male = !selected || selected->IsMale();
        return NewExactTextAnswer(_globals.GetNewUIString(kKindTitles[kind][male ? 0 : 1]).c_str());
    }
    return MouseEventBase::GetLocalizable(name);
}

// Leaves its result in m_parsed and m_parsedIndex, reset first so that an unknown value reads as
// kNone. The offsets 5 and 13 are the prefix lengths: "lvl0_3" gives person 3, "relationship_12"
// gives button 12.
void CFRelationTarget::UpdateFromFlash(const char* value)
{
    m_parsed = Target::kNone;
    m_parsedIndex = 0;
    if (!value)
        return;
    if (StartsWith(value, "lvl0_"))
    {
        m_parsed = Target::kTav;
        m_parsedIndex = std::atoi(value + 5);
    }
    else if (StartsWith(value, "relationship_"))
    {
        m_parsed = Target::kRelation;
        const int button = std::atoi(value + 13);
        m_parsedIndex = button < 0 || button >= kNumButtons ? 0 : button;
    }
    else if (std::strcmp(value, "continue") == 0)
        m_parsed = Target::kContinue;
    else if (std::atoi(value) < 0)
        m_parsed = Target::kBack;
}

void CFRelationTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    if (m_parsed == Target::kTav)
    {
        m_input.selectedTav = m_parsedIndex;
        // The old button belonged to another selection; GetFirstValidRelationSelected moves on
        // from 0 to one that is offered.
        m_input.selectedRelation = 0;
        OnHighlightTavs();
    }
    else if (m_parsed == Target::kRelation)
        m_input.selectedRelation = m_parsedIndex;
}

void CFRelationTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    // This method does not parse the value itself: the switch acts on m_parsed as it stands after
    // the base call. Choosing a person does nothing here, since highlighting has already selected
    // them.
    switch (m_parsed)
    {
    case Target::kRelation:
        m_input.selectedRelation = m_parsedIndex;
        OnButtonSelectRelationship();
        break;
    case Target::kContinue:
        m_input.continueSelected = 1;
        RequestExit();
        break;
    case Target::kBack:
        RequestExit();
        break;
    default:
        break;
    }
}

void CFRelationTarget::AddTavToList(const MakTavDescription& record, ERShader* face)
{
    if (m_tavList.Size() >= static_cast<size_t>(kMaxTavs))
        return;
    auto node = std::make_unique<FamilyNode>();
    // The id is the list size before the node is added, so it equals the node's place in the list
    // and the first half of its button numbers.
    const int id = static_cast<int>(m_tavList.Size());
    node->id = static_cast<unsigned int>(id);
    node->firstName = record.GetFirstName();
    node->lastName = record.GetLastName();
    node->species = static_cast<Character::eSpecies>(record.GetSpecies());
    node->age = record.GetAge();
    // Persons below young adult are never offered as parent or partner, whoever is selected; as
    // child or sibling they are.
    const bool grown = CanBePartner(node.get());
    SetBit(m_relations.enabled, GetButtonIndex(id, kRelationParent), grown);
    SetBit(m_relations.enabled, GetButtonIndex(id, kRelationPartner), grown);
    SetBit(m_relations.enabled, GetButtonIndex(id, kRelationChild), true);
    SetBit(m_relations.enabled, GetButtonIndex(id, kRelationSibling), true);
    m_tavList.Add(node.get());
    m_nodes.push_back(std::move(node));
    // A missing face, or one that cannot be installed, falls back to the blank shader, so the slot
    // does not keep an earlier picture.
    const auto show = [this, face](const char* name) {
        if (!face || !Install2DObject(name, face, 0))
            Install2DObject(name, get_blank_shader_id(), 0);
    };
    show(m_tavIcons[id]);
    for (int kind = 0; kind < kNumKinds; ++kind)
        show(m_relationIcons[GetButtonIndex(id, kind)]);
}

void CFRelationTarget::FirstUpdate()
{
    CallMovie("Engine_updateMenuLvl0_Flash");
    OnHighlightTavs();
}

// Walks upward from the selected button to the first one offered, without wrapping. If 0 and 1 are
// not offered and 2 is, 2 is stored and returned; if none is found, the last button is returned
// although it is not valid.
int CFRelationTarget::GetFirstValidRelationSelected()
{
    int button = m_input.selectedRelation < 0 ? 0 : m_input.selectedRelation;
    while (button < kNumButtons - 1 && !IsRelationValid(button))
        ++button;
    if (button > kNumButtons - 1)
        button = kNumButtons - 1;
    m_input.selectedRelation = button;
    return button;
}

bool CFRelationTarget::CanBePartner(const FamilyNode* node)
{
    return node && node->age >= Character::kYoungAdult;
}

// Starts the bits afresh for a new selection. The tree's current node must be set first, because
// RefreshRelationship reads parents, partner, children and siblings from it.
void CFRelationTarget::OnHighlightTavs()
{
    FamilyNode* selected = GetNode(m_input.selectedTav);
    if (!selected)
        return;
    m_tree.SetCurrentNode(selected);
    m_relations.unavailable = 0;
    m_relations.active = 0;
    // Nobody can be tied to themselves. RefreshRelationship skips the selected person, so these
    // bits last until the next selection.
    for (int kind = 0; kind < kNumKinds; ++kind)
        SetBit(m_relations.unavailable, GetButtonIndex(m_input.selectedTav, kind), true);
    // Someone too young can have neither partner nor child. The partner bits are decided only
    // here; RefreshRelationship does not touch them.
    if (!CanBePartner(selected))
        for (int i = 0; i < static_cast<int>(m_tavList.Size()); ++i)
            if (i != m_input.selectedTav)
            {
                SetBit(m_relations.unavailable, GetButtonIndex(i, kRelationPartner), true);
                SetBit(m_relations.unavailable, GetButtonIndex(i, kRelationChild), true);
            }
    RefreshRelationship();
}

// Recomputes the buttons from the tree. It only ever switches active bits on, so callers clear
// m_relations.active beforehand or a removed tie would stay lit.
void CFRelationTarget::RefreshRelationship()
{
    const FamilyNode* selected = GetNode(m_input.selectedTav);
    const bool grown = CanBePartner(selected);
    // Every change of the tree can make a tie possible again as well as
    // impossible, so each of these buttons is decided afresh.
    for (int i = 0; i < static_cast<int>(m_tavList.Size()); ++i)
    {
        if (i == m_input.selectedTav)
            continue;
        SetBit(m_relations.unavailable, GetButtonIndex(i, kRelationParent), !IsRelationPossible(i, kRelationParent));
        SetBit(m_relations.unavailable, GetButtonIndex(i, kRelationSibling), !IsRelationPossible(i, kRelationSibling));
        SetBit(m_relations.unavailable, GetButtonIndex(i, kRelationChild),
               !(IsRelationPossible(i, kRelationChild) && grown));
    }
    const auto mark = [this](const FamilyNode* node, int kind) {
        if (node && node != m_tree.GetCurrentNode())
            SetBit(m_relations.active, GetButtonIndex(static_cast<int>(node->id), kind), true);
    };
    // Father and mother share one kind, so two parent buttons can be lit at once.
    mark(m_tree.GetFather(), kRelationParent);
    mark(m_tree.GetMother(), kRelationParent);
    mark(m_tree.GetPartner(), kRelationPartner);
    if (const FamilyList* children = m_tree.GetChildrenList())
        for (auto it = children->Begin(); it != children->End(); ++it)
            mark(*it, kRelationChild);
    if (const FamilyList* siblings = m_tree.GetSiblingList())
        for (auto it = siblings->Begin(); it != siblings->End(); ++it)
            mark(*it, kRelationSibling);
    // Called last, so that the movie finds the finished bits when it asks for them.
    CallMovie("Engine_updateMenuRelation_Flash");
}

// Here b is the would-be parent and a the child: each sibling of a must be younger than b, as b
// would be their parent too. A sibling of the same age as b already rules it out.
bool CFRelationTarget::CanBeParentOf(const FamilyNode* a, const FamilyNode* b)
{
    if (!a->siblings)
        return true;
    for (auto it = a->siblings->Begin(); it != a->siblings->End(); ++it)
        if (*it && (*it)->age >= b->age)
            return false;
    return true;
}

// Looks only at the parents of a, who must be older than b. IsRelationPossible therefore asks it
// both ways round.
bool CFRelationTarget::CanBeSiblingOf(const FamilyNode* a, const FamilyNode* b)
{
    if (a->father && b->age >= a->father->age)
        return false;
    if (a->mother && b->age >= a->mother->age)
        return false;
    return true;
}

bool CFRelationTarget::IsRelationPossible(int other, int kind) const
{
    const FamilyNode* s = GetNode(m_input.selectedTav);
    const FamilyNode* o = GetNode(other);
    if (!s || !o)
        return false;
    switch (kind)
    {
    case kRelationParent:
        // The comparison is strict, so two persons of equal age can be neither parent nor child of
        // each other.
        return o->age > s->age && CanBeParentOf(s, o);
    case kRelationChild:
        return o->age < s->age && CanBeParentOf(o, s);
    case kRelationSibling:
        return CanBeSiblingOf(o, s) && CanBeSiblingOf(s, o);
    // Age limits on partners are kept by the enabled bits and OnHighlightTavs, not here.
    case kRelationPartner:
        return true;
    default:
        return false;
    }
}

int CFRelationTarget::HasActiveRelationWith(int tav) const
{
    for (int kind = 0; kind < kNumKinds; ++kind)
        if (IsRelationActive(GetButtonIndex(tav, kind)))
            return kind;
    return kRelationNone;
}

// Returns the first person in list order who holds this tie, or -1 for none.
int CFRelationTarget::HasRelationWithOtherTavs(int kind) const
{
    for (int i = 0; i < static_cast<int>(m_tavList.Size()); ++i)
        if (IsRelationActive(GetButtonIndex(i, kind)))
            return i;
    return -1;
}

// A missing person counts as different, so an unknown pair is not taken for two parents of one
// gender.
bool CFRelationTarget::IsDifferentGender(const FamilyNode* a, const FamilyNode* b) const
{
    return !a || !b || a->IsMale() != b->IsMale();
}

// Changes the tie between the tree's current node, which is the selected person, and the given
// node. An unknown kind returns before the bit is touched.
void CFRelationTarget::ToggleRelationship(FamilyNode* node, int kind, bool add)
{
    if (!node)
        return;
    switch (kind)
    {
    case kRelationParent:
        add ? m_tree.AddParent(node) : m_tree.RemoveParent(node);
        break;
    case kRelationPartner:
        add ? m_tree.AddPartner(node) : m_tree.RemovePartner(node);
        break;
    case kRelationChild:
        add ? m_tree.AddChild(node) : m_tree.RemoveChild(node);
        break;
    case kRelationSibling:
        add ? m_tree.AddSibling(node) : m_tree.RemoveSibling(node);
        break;
    default:
        return;
    }
    SetBit(m_relations.active, GetButtonIndex(static_cast<int>(node->id), kind), add);
}

void CFRelationTarget::OnButtonSelectRelationship()
{
    int tav = 0;
    int kind = 0;
    SplitButtonIndex(m_input.selectedRelation, tav, kind);
    FamilyNode* node = GetNode(tav);
    // A button the screen does not offer makes no tie, or the tree would
    // hold one its rules bar; an active one can always be taken back.
    const int button = m_input.selectedRelation;
    if (!node || !GetNode(m_input.selectedTav) || !(IsRelationValid(button) || IsRelationActive(button)))
        return;
    // Two persons have one tie at most, so the old one goes first. With child active, pressing
    // sibling removes child and adds sibling; pressing child again only removes it, because kind
    // then equals removed.
    const int removed = HasActiveRelationWith(tav);
    if (removed != kRelationNone)
        ToggleRelationship(node, removed, false);
    if (kind != removed)
    {
        if (kind == kRelationParent || kind == kRelationPartner)
        {
            const int holder = HasRelationWithOtherTavs(kind);
            FamilyNode* other = GetNode(holder);
            // A partner already chosen gives way to the new one. A parent found here gives way
            // only to one of the same gender, so a father and a mother can stand side by side.
            if (other && !(kind == kRelationParent && IsDifferentGender(node, other)))
                ToggleRelationship(other, kind, false);
        }
        ToggleRelationship(node, kind, true);
    }
    // Toggling sets single bits, while a change in the tree can affect more ties than the one
    // pressed, so the bits are rebuilt from the tree.
    m_relations.active = 0;
    RefreshRelationship();
}

} // namespace UI
