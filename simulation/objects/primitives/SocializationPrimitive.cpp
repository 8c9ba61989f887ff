// Trees drive conversations through the social manager of the person's
// record: menus, starting and ending socials, feedback, topics and the
// reservations persons hold on each other.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

namespace
{

using Simulation::Socializing::ConversationView;
using Simulation::Socializing::SocialManager;

constexpr int kLastOperation = 22;
// Handled ahead of the others because it takes its person from a temp and needs neither a person
// running the tree nor a stack object.
constexpr int kOpAddTopic = 8;

// The social start's extra arguments: parameters 1 to 3 of the frame.
short FrameParam(const StackElem* frame, int n)
{
    // A missing frame or a parameter past the frame's count reads as 0, so a tree may leave out
    // trailing arguments.
    return frame && n < frame->GetNbParams() ? frame->params[n] : 0;
}

// The conversation A holds with B, when it is in progress.
const ConversationView* ConversationWith(SocialManager* manager, const Neighbor* other)
{
    // Null covers three cases alike: no manager, no conversation, or one that is in progress with
    // somebody else.
    const ConversationView* conversation = manager ? manager->GetConversation() : nullptr;
    return conversation && conversation->IsInProgressWith(other) ? conversation : nullptr;
}

} // namespace

// Byte 0 picks the operation; the other bytes mostly name temps. Apart from adding a topic, each
// operation needs this object and the stack object to be persons with records, and this is checked
// before the operation number, so even an unknown operation can raise those errors.
int cXObject::TrySocialization(StackElem* frame, XPrimParam* params)
{
    if (!params)
        return kPrimTrue;
    const std::uint8_t* b = params->bytes;
    const int operation = b[0];
    // Temps named by operand bytes; a number past the eighth is refused
    // rather than read beside the temps.
    auto temp = [&](int number, short* out) -> bool {
        // The numbers are built from unsigned bytes, so they cannot be negative and the upper
        // bound is enough.
        if (number >= kTempCount)
        {
            RaiseTreeError(cXObject::kErrTempIndex);
            return false;
        }
        *out = GetTemp(number);
        return true;
    };
    ObjectSocialServices& services = GetObjectSocialServices();

    if (operation == kOpAddTopic)
    {
        if (GetObjectWorldServices().IsAuthorMode())
            return kPrimTrue;
        // Both numbers of this operation are stored high byte first: bytes 0 and 3 name temp 3,
        // which holds the person's object ID, and topic bytes 1 and 2 make 258.
        const int number = (b[8] << 8) | b[9];
        short id = 0;
        if (!temp(number, &id))
            return kPrimError;
        cXObject* person = GetObjectFromID(id);
        if (!person)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        if (!person->IsPersonObject())
            return RaiseTreeError(cXObject::kErrNotAPerson);
        Neighbor* record = person->GetNeighbor();
        if (!record)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        // A record without a manager gets no topic, and the tree still continues with true.
        if (SocialManager* manager = services.GetSocialManager(record))
            manager->AddTopic((b[4] << 8) | b[5], record);
        return kPrimTrue;
    }

    if (!IsPersonObject())
        return RaiseTreeError(cXObject::kErrNotAPerson);
    Neighbor* a = GetNeighbor();
    if (!a)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    cXObject* other = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!other)
        return RaiseTreeError(cXObject::kErrNoStackObjectData);
    if (!other->IsPersonObject())
        return RaiseTreeError(cXObject::kErrNotAPerson);
    Neighbor* b2 = other->GetNeighbor();
    if (!b2)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    if (operation > kLastOperation)
        return kPrimTrue;

    // A record without a social manager answers as one in no conversation.
    SocialManager idle;
    SocialManager* manager = services.GetSocialManager(a);
    // From here on the manager is not null, so the cases call it without a check.
    if (!manager)
        manager = &idle;
    auto yes = [](int answer) { return answer != 0 ? TreeTav::kPrimTrue : TreeTav::kPrimFalse; };
    short value = 0;
    switch (operation)
    {
    case 0:
        return yes(manager->GenerateActionMenus(b2));
    case 1:
        if (!temp(b[1], &value))
            return kPrimError;
        // The action comes from the temp named by byte 1, the rest from frame parameters 1 to 3.
        return yes(manager->StartSocializingWith(
            b2, value, FrameParam(frame, 1), static_cast<unsigned short>(FrameParam(frame, 2)), FrameParam(frame, 3)));
    case 2:
        return yes(manager->PreActionUpdate(b2));
    case 3:
        return yes(manager->PostActionUpdate(b2));
    case 4:
        if (!temp(b[2], &value))
            return kPrimError;
        manager->SocialActionDone(b2, value);
        return kPrimTrue;
    // Does not use the other person, yet the checks above still demand one on the stack.
    case 5:
        manager->LeaveConversation(true);
        return kPrimTrue;
    case 6:
        // The value read is not used: the call is there to refuse a bad temp number before the
        // feedback is written to that temp.
        if (!temp(b[3], &value))
            return kPrimError;
        SetTemp(b[3], manager->GetSocialFeedback(b2));
        return kPrimTrue;
    case 7:
    {
        if (!temp(b[3], &value))
            return kPrimError;
        // Without a conversation with this very person the answer is false and the temp keeps its
        // value.
        const ConversationView* conversation = ConversationWith(manager, b2);
        if (!conversation)
            return kPrimFalse;
        SetTemp(b[3], conversation->GetCurrentTopic());
        return kPrimTrue;
    }
    case 9:
        if (!temp(b[1], &value))
            return kPrimError;
        // Like operation 1, but with zeros in place of parameters 1 and 2.
        return yes(manager->StartSocializingWith(b2, value, 0, 0, FrameParam(frame, 3)));
    case 10:
        if (!temp(b[1], &value))
            return kPrimError;
        return yes(manager->IsActionAvailable(value, b2));
    case 11:
        if (!temp(b[1], &value))
            return kPrimError;
        return yes(manager->IsActionAccepted(value, b2));
    case 12:
    case 13:
    case 17:
    case 18:
    {
        const ConversationView* conversation = ConversationWith(manager, b2);
        const auto* action = conversation ? conversation->GetCurrentSocialAction() : nullptr;
        if (!action)
            return kPrimFalse;
        // Four operations ask whether a name is set: 12 and 13 for this person, 17 and 18 for the
        // other, with 12 and 17 reading the first name and 13 and 18 the second. Operation 18,
        // when the other person is not the actor, looks at recipientNames[1].
        const Neighbor* side = operation == 12 || operation == 13 ? a : b2;
        const int pair = operation == 12 || operation == 17 ? 0 : 1;
        const std::string& name = conversation->IsActor(side) ? action->actorNames[pair] : action->recipientNames[pair];
        return name.empty() ? kPrimFalse : kPrimTrue;
    }
    case 14:
        return yes(manager->SetRandomAnimLoopIndex(b2));
    case 15:
        manager->ResetSocialAnimRefID();
        return kPrimTrue;
    case 16:
        return ConversationWith(manager, b2) ? kPrimTrue : kPrimFalse;
    case 19:
    {
        const ConversationView* conversation = ConversationWith(manager, b2);
        const auto* action = conversation ? conversation->GetCurrentSocialAction() : nullptr;
        Simulation::Socializing::SocialActionView data;
        // The order matters: data is filled by the look-up, so leaveAfter is read only after it
        // succeeds. No current action, or one that is not found, answers false.
        return action && Simulation::Socializing::FindSocialAction(action->action, &data) && !data.leaveAfter
                   ? kPrimTrue
                   : kPrimFalse;
    }
    case 20:
        return yes(manager->IsReservingOtherTav(b2));
    case 21:
    {
        // True when either side is reserved; a missing manager on the other side counts as not
        // reserved.
        SocialManager* otherManager = services.GetSocialManager(b2);
        return yes(manager->IsReservedByATav() || (otherManager && otherManager->IsReservedByATav()));
    }
    case 22:
        return yes(manager->CanStartSocialWithReservedTav(b2));
    default:
        return kPrimTrue;
    }
}
