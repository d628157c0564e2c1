// The message-box watcher of the document tests never leaves a call waiting: a box its answer
// does not close, or a box after the first, fails the test with the windows on the screen and is
// closed, so the call that showed it returns.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include "DocumentFakes.h"

TEST(BoxWatcherTest, ABoxLeftOpenOrASecondBoxFailsTheTestAndIsClosed)
{
    const struct {
        const char* label;
        int answer;  // 0: a button no box has
        int boxes;
        const char* failure;
    } cases[] = {
        {"answer the box does not take", 0, 1, "still open 300 ms after the answer"},
        {"a second box", IDOK, 2, "a second box \"Watched text\""},
    };
    for (const auto& c : cases) {
        ::testing::TestPartResultArray failures;
        std::string text;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            BoxWatcher watcher(c.answer, 300);
            for (int i = 0; i < c.boxes; ++i)
                ::MessageBoxA(nullptr, "Watched text", "Watched box", MB_OK);
            text = watcher.Stop();
        }
        EXPECT_EQ("Watched text", text) << c.label;
        ASSERT_EQ(1, failures.size()) << c.label;
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(std::string::npos, message.find(c.failure)) << c.label << ": " << message;
        EXPECT_NE(std::string::npos, message.find("#32770 \"Watched box\"")) << c.label << ": the screen: " << message;
    }
}
