// A named text of the build, such as a chart or a table, and the path it was made from. Its bytes are kept as they
// were stored and need not be UTF-8. Script and shader assets derive from it and store their own fields in its place.
// Main thread.
#pragma once

#include "Objects/NamedObject.h"

#include <string>
#include <string_view>

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject)

public:
    explicit TextAsset(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const std::string& GetScript() const { return m_Script; }
    // Stores the bytes as they are.
    void SetScript(std::string script) { m_Script = std::move(script); }
    const std::string& GetPathName() const { return m_PathName; }

    // Stores the text. Unless `force` is set, text that is not UTF-8 keeps only its bytes below 127, so that scripts
    // can read it as a string. Always true.
    virtual bool SetScriptText(std::string_view text, bool force);
    virtual bool AssignScriptText(std::string_view text) { return SetScriptText(text, false); }
    // The class that a script asset names; empty for a plain text.
    virtual const std::string& GetScriptClassName() const;

protected:
    ~TextAsset() override = default;

private:
    std::string m_PathName;
    std::string m_Script;
};
