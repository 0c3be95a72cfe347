// An object storage that is connected for as long as it exists. Any call that the test has not
// announced with EXPECT_CALL fails it.
#pragma once

#include "Objects/ObjectStorage.h"

#include <gmock/gmock.h>

class ObjectStorageCalls : public ObjectStorage
{
public:
    ObjectStorageCalls() { SetObjectStorage(this); }
    ~ObjectStorageCalls() override { SetObjectStorage(nullptr); }

    MOCK_METHOD(Object*, LoadObject, (InstanceID), (override));
    MOCK_METHOD(Object*, LoadObjectFromOtherThread, (InstanceID), (override));
    MOCK_METHOD(bool, CanLoadObject, (InstanceID), (override));
    MOCK_METHOD(void, MakeObjectUnpersistent, (InstanceID, UnpersistMode), (override));
    MOCK_METHOD(FileIDAndPathID, InstanceIDToLocalReference, (InstanceID), (override));
    MOCK_METHOD(InstanceID, LocalReferenceToInstanceID, (FileIDAndPathID), (override));
};

using MockObjectStorage = testing::StrictMock<ObjectStorageCalls>;
