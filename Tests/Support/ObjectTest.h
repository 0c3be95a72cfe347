// The fixture of every test that needs engine objects. Each test gets a fresh object model with the
// classes of the Objects layer registered; whatever objects it leaves are destroyed after it, and the
// object storage and the scripting hooks are disconnected. A fixture that overrides SetUp or TearDown
// calls this one's as well.
#pragma once

#include "Objects/Object.h"

#include <gtest/gtest.h>

class ObjectTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls RegisterObjectClass for the classes of higher layers and those of the test itself.
    virtual void RegisterTestClasses() {}
};
