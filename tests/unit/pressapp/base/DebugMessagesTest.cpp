#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include "DocumentFakes.h"
#include "UtilFn.h"

// The debugging boxes: the text each shows, read from the real box.
namespace {

std::string ShownBy(const std::function<void()>& show)
{
    BoxWatcher watcher(IDOK);
    show();
    return watcher.Stop();
}

}  // namespace

TEST(DebugMessages, MessageDoubleShowsFixedPointWithoutTrailingZeros)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{12.5, "12.5"}, {3.0, "3"},       {0.0025, "0.0025"}, {-1.5, "-1.5"}, {0.0, "0"},
                          {100.0, "100"}, {0.1, "0.1"},     {-0.75, "-0.75"},   {1e20, "100000000000000000000"},
                          {1e-25, "0"},   {1.0 / 3, "0.3333333333333333"}, {2.0 / 3, "0.6666666666666666"}, {0.125, "0.125"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ShownBy([&] { MessageDouble(c.value); })) << c.value;
}

TEST(DebugMessages, MessageIntAndHexShowTheNumber)
{
    struct Case {
        void (*show)(int);
        int value;
        const char* text;
    };
    const Case cases[] = {{MessageHex, 255, "ff"}, {MessageHex, -1, "ffffffff"}, {MessageHex, 0, "0"},
                          {MessageHex, INT_MIN, "80000000"}, {MessageInt, -42, "-42"}, {MessageInt, 2147483647, "2147483647"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ShownBy([&] { c.show(c.value); })) << c.value;
}

TEST(DebugMessages, ShowLastErrorShowsOnlyAnError)
{
    // Right after a call that cleared the last error nothing is shown.
    EXPECT_EQ("", ShownBy([] {
        ::SetLastError(0);
        ShowLastError("Opening");
    }));

    const std::string text = ShownBy([] {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        ShowLastError("Opening");
    });
    EXPECT_EQ(0u, text.find("Opening\n2: ")) << text;
    EXPECT_GT(text.size(), std::string("Opening\n2: ").size()) << "the system's message is missing";
}
