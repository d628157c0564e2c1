// A dialog left open under a DialogDeadline fails the test with what the screen showed and is
// closed, so the call that opened it returns.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include "DialogDeadline.h"

TEST(DialogDeadlineTest, ADialogLeftOpenFailsTheTestAndIsClosed)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        DialogDeadline deadline(300);
        ::MessageBoxA(nullptr, "Nobody answers", "Unanswered box", MB_OK);
        deadline.Stop();
    }
    ASSERT_EQ(1, failures.size());
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(std::string::npos, message.find("dialog \"Unanswered box\" still open after 300 ms")) << message;
    EXPECT_NE(std::string::npos, message.find("#32770 \"Unanswered box\"")) << "the screen: " << message;
}
