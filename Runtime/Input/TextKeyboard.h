// The on-screen text keyboard that a text field opens: what is typed goes into its text while it is shown. The device
// shows its text entry while a keyboard is shown. Return ends a single-line entry as the Done button does, Escape
// cancels it, which gives back the text it was opened with. Main thread only.
#pragma once

#include <string>
#include <string_view>

struct TextKeyboardOptions
{
    int keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

class TextKeyboard
{
public:
    // Made hidden; Show opens it.
    TextKeyboard(std::string_view placeholder, const TextKeyboardOptions& options);
    // A keyboard for an owner that frees it with delete or DestroyLater, or leaves it to DestroyAll.
    static TextKeyboard* Create(std::string_view placeholder, const TextKeyboardOptions& options);
    TextKeyboard(const TextKeyboard&) = delete;
    TextKeyboard& operator=(const TextKeyboard&) = delete;
    // Becomes inactive first.
    ~TextKeyboard();

    // Shows the keyboard with `text`, not done and not cancelled. One keyboard is shown at a time; showing this one
    // closes the other.
    void Show(std::string_view text);
    // Closes the entry: it is done.
    void Hide();

    // The text it was opened with after a cancel.
    const std::string& GetText() const { return m_IsCancelled ? m_InitialText : m_Text; }
    void SetText(std::string_view text) { m_Text = text; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    const TextKeyboardOptions& GetOptions() const { return m_Options; }
    // Showing again starts with an empty text.
    void SetActive(bool isActive);
    bool IsActive() const;
    bool IsDone() const { return m_IsDone; }
    bool IsCancelled() const { return m_IsCancelled; }

    // Input from the device for the active keyboard; none goes anywhere while no keyboard is active.
    static void ReceiveText(std::string_view text);
    // Backspace removes the last character; Return ends a single-line entry and adds a line break to a multi-line one.
    static void ReceiveKey(int key);
    static TextKeyboard* GetActive();
    // Closes the active keyboard, if any, as done; loading a level does.
    static void HideActive();
    // The device's text entry follows whether a keyboard is active.
    using ShowCallback = void (*)(bool isShown);
    static void SetShowCallback(ShowCallback callback);
    // Around a turn of the interface the device's text entry of an active keyboard goes away and comes back, so that
    // it comes up again in the new orientation.
    static void StartReorientation();
    static void FinishReorientation();

    // From any thread: the keyboard is destroyed by the next ReleaseDestroyed, which the main thread calls each frame.
    static void DestroyLater(TextKeyboard* keyboard);
    static void ReleaseDestroyed();
    // Destroys every keyboard made by Create that is still alive, those handed over first. Called once nothing can
    // free one any more: when the script runtime, whose objects own them and may never be finalised, has stopped.
    static void DestroyAll();

private:
    std::string m_Text;
    std::string m_InitialText;
    std::string m_Placeholder;
    TextKeyboardOptions m_Options;
    bool m_IsDone = false;
    bool m_IsCancelled = false;
};
