/*
 * Edits the test framework's filter in place, excluding the child suites unless the environment
 * variable is set.
 */
#include "Tests/Support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

void LeaveOutChildProcessSuites()
{
    if (std::getenv("VELTO_TEST_CHILD") != nullptr)
        return;
    std::string& filter = testing::GTEST_FLAG(filter);
    // A filter has one '-', after which patterns are separated by colons: "A*" becomes
    // "A*-*ChildProcess.*", and "A*-B*" becomes "A*-B*:*ChildProcess.*".
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += "*ChildProcess.*";
}
