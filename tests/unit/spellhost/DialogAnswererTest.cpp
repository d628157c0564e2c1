// The dialog helpers of the server tests never leave the call under test waiting: when the
// awaited dialog does not come while another holds the call, or stays open after its answer,
// the test fails with the windows on the screen and the dialog is closed, so the call returns.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <thread>

#include "SpellServerFixture.h"

TEST(DialogAnswererTest, AWaitThatRunsOutFailsWithTheScreenAndClosesTheDialog) {
  const struct {
    const wchar_t* awaited;
    const wchar_t* shown;
    const char* failure;
    const char* screen;
  } cases[] = {
      {L"Answered box", L"Answered box", "dialog \"Answered box\" still open 300 ms after its answer",
       "#32770 \"Answered box\""},
      {L"Awaited box", L"Other box", "no dialog \"Awaited box\" within 300 ms", "#32770 \"Other box\""},
  };
  for (const auto& c : cases) {
    ::testing::TestPartResultArray failures;
    bool found = false;
    // The box is up before the answerer starts, so its 300 ms do not include the box's start.
    std::thread box([&] { MessageBoxW(nullptr, L"Left open", c.shown, MB_OK); });
    for (int i = 0; i < 1000 && !IsWindowVisible(FindWindowW(L"#32770", c.shown)); ++i) Sleep(10);
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // The answer leaves the box as it is.
      DialogAnswerer answer(c.awaited, [](HWND) {}, 300);
      box.join();
      found = answer.Join();
    }
    EXPECT_EQ(found, std::wstring(c.awaited) == c.shown) << c.failure;
    ASSERT_EQ(failures.size(), 1) << c.failure;
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find(c.failure), std::string::npos) << message;
    EXPECT_NE(message.find(c.screen), std::string::npos) << "the screen: " << message;
  }
}
