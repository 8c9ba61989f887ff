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
    const unsigned short* units = text.c_str();
    std::u16string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char16_t>(units[i]));
    return out;
}

void DialogServices::SpawnDialog(const UI::stTRCParams& params)
{
    Shown window;
    window.kind = Shown::kMessageWindow;
    window.message = ToU16(params.message);
    window.button1 = ToU16(params.button1);
    window.button2 = ToU16(params.button2);
    window.buttonCount = params.buttonCount;
    window.icon = params.icon;
    shown.push_back(window);
    if (params.selectionCallback)
        mWaiting.push_back(params.selectionCallback);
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
    std::vector<std::function<void(int)>> answering;
    answering.swap(mWaiting);
    for (const std::function<void(int)>& callback : answering)
        callback(0);
}
