// Suites whose names end in "ChildProcess" are the second half of tests that run their program again as a child
// process, with VELTO_TEST_CHILD set. Only then are they listed or run.
#pragma once

// Adds those suites to the test filter unless this process is such a child. After the test framework has read
// the command line.
void LeaveOutChildProcessSuites();
