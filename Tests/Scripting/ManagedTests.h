// Makes one GoogleTest test of each C# test of the test assembly, so that CTest runs and reports each on its own.
// The managed half of the runner is Tests/Managed/Support/TestRunner.cs.
#pragma once

// After the engine started; before RUN_ALL_TESTS.
void RegisterManagedTests();
