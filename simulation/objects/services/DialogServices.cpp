/*
 * Records windows and notifications instead of drawing them, and answers windows later.
 * SpawnDialog copies the texts and queues the callback, if there is one; AnswerWindows then calls
 * each queued callback with 0. Tutorial boxes take the same path through the virtual SpawnDialog,
 * so an override of it receives them too.
 */
#include "simulation/objects/services/DialogServices.h"

namespace
{
DialogServices gDefault;
DialogServices* gServices = &gDefault;
} // namespace

DialogServices::~DialogServices() = default;

DialogServices& GetDialogServices()
{
    return *gServices;
}

void SetDialogServices(DialogServices* services)
{
    gServices = services ? services : &gDefault;
}

std::u16string ToU16(const BString2& text)
{
    // Copies by length, so a zero unit inside the text is kept, unlike in Units below.
    const unsigned short* units = text.c_str();
    std::u16string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char16_t>(units[i]));
    return out;
}

namespace
{
std::u16string Units(const unsigned short* text)
{
    std::u16string out;
    // Stops at the first zero unit; a null pointer gives an empty string.
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}
} // namespace

void DialogServices::SpawnDialog(const UI::stTRCParams& params)
{
    Shown window;
    window.kind = Shown::kMessageWindow;
    window.message = Units(params.text);
    // The request numbers its buttons from 0 and the record from 1, so button0Text lands in
    // button1.
    window.button1 = Units(params.button0Text);
    window.button2 = Units(params.button1Text);
    window.buttonCount = static_cast<int>(params.buttonCount);
    shown.push_back(window);
    if (params.onSelect)
        mWaiting.push_back(params.onSelect);
}

void DialogServices::ShowTutorialWindow(const unsigned short* text, unsigned int buttons,
                                        const CBFunctor1<int>& callback)
{
    UI::stTRCParams params;
    params.text = text;
    params.buttonCount = buttons;
    params.windowMode = UI::kTRCModeTutorial;
    params.unique = true;
    params.onSelect = callback;
    SpawnDialog(params);
}

void DialogServices::AddToQueue(const UI::stTNSParams& params)
{
    Shown notification;
    notification.kind = Shown::kNotification;
    notification.message = NotificationMessage(params);
    notification.category = params.type;
    notification.icon = params.icon;
    shown.push_back(notification);
}

std::u16string DialogServices::NotificationMessage(const UI::stTNSParams& params)
{
    // The handle wins whenever its pointer is set, even if its text is empty; message is read only
    // when that pointer is null.
    const unsigned short* text = params.text.text ? params.text.text : params.message;
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

void DialogServices::RefreshScreen(const Shown& text)
{
    shown.push_back(text);
}

void DialogServices::AnswerWindows()
{
    // A callback may queue another window; that one waits for the next tick.
    std::vector<CBFunctor1<int>> answering;
    // The swap empties mWaiting first, so IsMessageWindowShowing is already false while the
    // callbacks run, unless one of them queues a window.
    answering.swap(mWaiting);
    for (const CBFunctor1<int>& callback : answering)
        callback(0);
}
