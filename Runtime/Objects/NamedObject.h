// The base of objects that store a name of their own, which is most assets. The name starts empty.
#pragma once

#include "Core/Text/ConstantString.h"
#include "Objects/EditorExtension.h"

class NamedObject : public EditorExtension
{
    DECLARE_ABSTRACT_OBJECT_CLASS(NamedObject, EditorExtension)

public:
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(std::string_view name) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    explicit NamedObject(MemoryLabel label) : Super(label) {}

private:
    ConstantString m_Name;
};
