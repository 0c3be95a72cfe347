// An operation that is done when it is made, for an answer that a script asks for as an operation but that needs no
// waiting. Any thread.
#pragma once

#include "Assets/Loading/AsyncOperation.h"

class CompletedOperation final : public AsyncOperation
{
public:
    static OperationRef<> Create() { return OperationRef<>(new CompletedOperation()); }

    bool IsDone() const override { return true; }
    float GetProgress() override { return 1.0f; }

private:
    CompletedOperation() = default;
};
