// A function of a library bound on first use whose library, or the function itself, is missing:
// the program names it and ends with its own exit code instead of faulting. The test program
// binds pressline_absent.dll (no such library) and kernel32's PresslineNoSuchExport (no such
// function) that way (delayload/ beside this file).
#include <gtest/gtest.h>
#include <cstdio>
#include "DelayLoadReport.h"

extern "C" int WINAPI PresslineAbsentFunction(int);
extern "C" int WINAPI PresslineNoSuchExport(int);

namespace {

void ReportToStderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

int CallThroughReport(int (WINAPI* function)(int)) {
    InstallDelayLoadReport();
    SetDelayLoadReporter(ReportToStderr);
    return function(1);
}

TEST(DelayLoadReportTest, MissingLibraryOrFunctionIsNamedAndEndsTheProgram) {
    const struct {
        int (WINAPI* function)(int);
        const char* expected;
    } cases[] = {
        {PresslineAbsentFunction, "library pressline_absent\\.dll cannot be loaded"},
        {PresslineNoSuchExport, "library kernel32\\.dll has no function PresslineNoSuchExport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EXIT(CallThroughReport(c.function), ::testing::ExitedWithCode(kDelayLoadFailedExitCode), c.expected);
    }
}

TEST(DelayLoadReportTest, TextNamesTheLibraryAndTheFunction) {
    EXPECT_EQ(DelayLoadFailureText("comdlg32.dll", nullptr),
              "The system library comdlg32.dll cannot be loaded. Pressline cannot go on and ends now.");
    EXPECT_EQ(DelayLoadFailureText("shell32.dll", "ShellExecuteA"),
              "The system library shell32.dll has no function ShellExecuteA. Pressline cannot go on and ends now.");
}

}  // namespace
