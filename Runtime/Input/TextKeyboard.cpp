#include "Input/TextKeyboard.h"

#include "Platform/PlatformEvents.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
TextKeyboard* s_Active = nullptr;
TextKeyboard::ShowCallback s_ShowCallback = nullptr;
std::mutex s_DestroyedMutex;
std::vector<TextKeyboard*> s_Destroyed;
// Those made by Create and not yet destroyed. Main thread only, as are making and destroying a keyboard.
std::vector<TextKeyboard*> s_Created;

void ShowEntry(bool isShown)
{
    if (s_ShowCallback != nullptr)
        s_ShowCallback(isShown);
}

// The length of the last UTF-8 character of a non-empty text.
std::size_t LastCharacterLength(const std::string& text)
{
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80)
        ++length;
    return length;
}
} // namespace

TextKeyboard::TextKeyboard(std::string_view placeholder, const TextKeyboardOptions& options)
    : m_Placeholder(placeholder), m_Options(options)
{
}

TextKeyboard* TextKeyboard::Create(std::string_view placeholder, const TextKeyboardOptions& options)
{
    auto* keyboard = new TextKeyboard(placeholder, options);
    s_Created.push_back(keyboard);
    return keyboard;
}

TextKeyboard::~TextKeyboard()
{
    if (IsActive())
        Hide();
    std::erase(s_Created, this);
}

void TextKeyboard::Show(std::string_view text)
{
    if (s_Active != nullptr)
        s_Active->Hide();
    m_InitialText = text;
    m_Text = text;
    m_IsDone = false;
    m_IsCancelled = false;
    s_Active = this;
    ShowEntry(true);
}

void TextKeyboard::Hide()
{
    m_IsDone = true;
    if (!IsActive())
        return;
    s_Active = nullptr;
    ShowEntry(false);
}

void TextKeyboard::SetActive(bool isActive)
{
    if (isActive)
        Show("");
    else
        Hide();
}

bool TextKeyboard::IsActive() const
{
    return s_Active == this;
}

void TextKeyboard::ReceiveText(std::string_view text)
{
    if (s_Active != nullptr)
        s_Active->m_Text += text;
}

void TextKeyboard::ReceiveKey(int key)
{
    TextKeyboard* keyboard = s_Active;
    if (keyboard == nullptr)
        return;
    if (key == DeviceKey::Backspace && !keyboard->m_Text.empty())
    {
        keyboard->m_Text.resize(keyboard->m_Text.size() - LastCharacterLength(keyboard->m_Text));
    }
    else if (key == DeviceKey::Return && keyboard->m_Options.multiline)
    {
        keyboard->m_Text += '\n';
    }
    else if (key == DeviceKey::Return)
    {
        keyboard->Hide();
    }
    else if (key == DeviceKey::Escape)
    {
        keyboard->m_IsCancelled = true;
        keyboard->Hide();
    }
}

TextKeyboard* TextKeyboard::GetActive()
{
    return s_Active;
}

void TextKeyboard::HideActive()
{
    if (s_Active != nullptr)
        s_Active->Hide();
}

void TextKeyboard::SetShowCallback(ShowCallback callback)
{
    s_ShowCallback = callback;
}

void TextKeyboard::StartReorientation()
{
    if (s_Active != nullptr)
        ShowEntry(false);
}

void TextKeyboard::FinishReorientation()
{
    if (s_Active != nullptr)
        ShowEntry(true);
}

void TextKeyboard::DestroyLater(TextKeyboard* keyboard)
{
    std::lock_guard lock(s_DestroyedMutex);
    s_Destroyed.push_back(keyboard);
}

void TextKeyboard::ReleaseDestroyed()
{
    std::vector<TextKeyboard*> destroyed;
    {
        std::lock_guard lock(s_DestroyedMutex);
        destroyed.swap(s_Destroyed);
    }
    for (TextKeyboard* keyboard : destroyed)
        delete keyboard;
}

void TextKeyboard::DestroyAll()
{
    ReleaseDestroyed();
    while (!s_Created.empty())
        delete s_Created.back();
}
