// Acquisition through a TWAIN source manager: pages arrive one by one in the bitmap given
// to the acquisition and are handed to its callback.
#include "limaging.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PageCollector : public LTwain {
public:
    PageCollector() { EnableCallBack(TRUE); }
    int AcquireCallBack(LBitmapBase* bitmap) override
    {
        widths.push_back(bitmap->GetWidth());
        resolutions.push_back(bitmap->GetXResolution());
        bitmap->Free();
        return (int)widths.size() == stopAfter ? -1 : SUCCESS;
    }
    int EnumSourcesCallBack(const char* name) override
    {
        names.push_back(name);
        return SUCCESS;
    }
    int StatusCallBack(int percent) override
    {
        statuses.push_back(percent);
        return (int)widths.size() == cancelAfter ? LERR_USER_ABORT : SUCCESS;
    }
    std::vector<int> widths, resolutions, statuses;
    std::vector<std::string> names;
    int stopAfter = 0;
    int cancelAfter = -1;
};

// Status callbacks are one switch for the whole process.
struct StatusScope {
    StatusScope() { LBase::EnableStatusCallBack(TRUE); }
    ~StatusScope() { LBase::EnableStatusCallBack(FALSE); }
};

TEST(Twain, EveryPageReachesTheCallbackInOrder)
{
    PageCollector twain;
    LBitmapBase page;
    twain.SetBitmap(&page);
    ASSERT_TRUE(twain.IsAvailable());
    LTWAINPROPERTIES p;
    p.XResolution = p.YResolution = 300;
    ASSERT_EQ(SUCCESS, twain.SetProperties(&p));
    EXPECT_EQ(SUCCESS, twain.Acquire(11));
    EXPECT_EQ((std::vector<int>{100, 110, 120}), twain.widths);
    EXPECT_EQ((std::vector<int>{300, 300, 300}), twain.resolutions);
    EXPECT_EQ(SUCCESS, twain.CloseSession());
}

TEST(Twain, ACallbackFailureStopsTheAcquisition)
{
    PageCollector twain;
    twain.stopAfter = 2;
    LBitmapBase page;
    twain.SetBitmap(&page);
    EXPECT_EQ(-1, twain.Acquire(LTWAIN_NATIVE_TRANSFER));
    EXPECT_EQ((std::vector<int>{100, 110}), twain.widths);
}

TEST(Twain, EachPageReportsProgressAndACancelEndsTheJob)
{
    StatusScope status;
    PageCollector twain;
    LBitmapBase page;
    twain.SetBitmap(&page);
    EXPECT_EQ(SUCCESS, twain.Acquire(LTWAIN_NATIVE_TRANSFER));
    EXPECT_EQ((std::vector<int>{0, 100, 0, 100, 0, 100}), twain.statuses);

    PageCollector cancelled;
    cancelled.cancelAfter = 1;
    cancelled.SetBitmap(&page);
    EXPECT_EQ(LERR_USER_ABORT, cancelled.Acquire(LTWAIN_NATIVE_TRANSFER));
    EXPECT_EQ((std::vector<int>{100}), cancelled.widths) << "no page is fetched after the cancel";
}

TEST(Twain, SourcesAreListedAndSelected)
{
    PageCollector twain;
    ASSERT_EQ(SUCCESS, twain.EnumSources(0));
    EXPECT_EQ((std::vector<std::string>{"Stand-in Scanner A", "Stand-in Scanner B"}), twain.names);
    EXPECT_EQ(SUCCESS, twain.Select());
}

TEST(Twain, WithoutCallbacksThePagesStillArrive)
{
    LTwain twain;
    LBitmapBase page;
    twain.SetBitmap(&page);
    EXPECT_EQ(SUCCESS, twain.Acquire(LTWAIN_NATIVE_TRANSFER));
    EXPECT_EQ(120, page.GetWidth()) << "the last page stays in the bitmap";
    LTWAINPROPERTIES bad;
    bad.XResolution = -1;
    EXPECT_EQ(LERR_INV_PARAMETER, twain.SetProperties(&bad));
}

} // namespace
