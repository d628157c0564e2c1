// A status callback that returns -29 stops loads and saves: the result is -29, the bitmap
// keeps what it held and no output file (nor a temporary one) is left.
#include "TestImages.h"
#include <gtest/gtest.h>
#include <vector>

using namespace testimg;

namespace {

class CancellingBitmap : public LBitmapBase {
public:
    int StatusCallBack(int percent) override
    {
        calls.push_back(percent);
        return percent >= cancelAt ? LERR_USER_ABORT : SUCCESS;
    }
    int cancelAt = 50;
    std::vector<int> calls;
};

class CallbacksOn : public ::testing::Test {
protected:
    void SetUp() override { LBase::EnableStatusCallBack(TRUE); }
    void TearDown() override { LBase::EnableStatusCallBack(FALSE); }
};

const int kFormats[] = {FILE_PCX, FILE_BMP, FILE_PNG, FILE_JPEG, FILE_TIF, FILE_TIF_LZW};

TEST_F(CallbacksOn, CancelStopsSaveAndLeavesNoFile)
{
    for (int format : kFormats) {
        ScratchDir dir;
        CancellingBitmap b;
        MakePattern(b, 300, 200, 24);
        std::string path = dir.Path("out");
        EXPECT_EQ(LERR_USER_ABORT, b.Save(path.c_str(), format, 0, 2)) << format;
        EXPECT_FALSE(b.calls.empty());
        EXPECT_FALSE(FileExists(path)) << format;
        EXPECT_EQ(0, dir.FileCount()) << "no temporary file left, format " << format;
    }
}

TEST_F(CallbacksOn, CancelledSaveLeavesTheOldFileWhole)
{
    ScratchDir dir;
    std::string path = dir.Path("keep.png");
    WriteFile(path, "the user's old file");
    CancellingBitmap b;
    MakePattern(b, 300, 200, 24);
    EXPECT_EQ(LERR_USER_ABORT, b.Save(path.c_str(), FILE_PNG, 0, 2));
    EXPECT_EQ("the user's old file", ReadFile(path));
    EXPECT_EQ(1, dir.FileCount());
}

TEST_F(CallbacksOn, CancelStopsLoadAndKeepsTheBitmap)
{
    for (int format : kFormats) {
        ScratchDir dir;
        std::string path = dir.Path("in");
        LBitmapBase writer;
        MakePattern(writer, 300, 200, 24);
        LBase::EnableStatusCallBack(FALSE);
        ASSERT_EQ(SUCCESS, writer.Save(path.c_str(), format, 0, 2));
        LBase::EnableStatusCallBack(TRUE);

        CancellingBitmap b;
        MakePattern(b, 7, 5, 8);
        EXPECT_EQ(LERR_USER_ABORT, b.Load(path.c_str())) << format;
        EXPECT_EQ(7, b.GetWidth()) << "the old image stays, format " << format;
        EXPECT_EQ(8, b.GetBitsPerPixel());

        CancellingBitmap empty;
        EXPECT_EQ(LERR_USER_ABORT, empty.Load(path.c_str()));
        EXPECT_FALSE(empty.IsAllocated()) << "nothing to show, format " << format;
    }
}

TEST_F(CallbacksOn, ProgressRisesToOneHundredWhenNotCancelled)
{
    ScratchDir dir;
    CancellingBitmap b;
    b.cancelAt = 1000;
    MakePattern(b, 120, 300, 24);
    ASSERT_EQ(SUCCESS, b.Save(dir.Path("p.png").c_str(), FILE_PNG, 0, 2));
    ASSERT_FALSE(b.calls.empty());
    EXPECT_EQ(100, b.calls.back());
    for (size_t i = 1; i < b.calls.size(); ++i)
        EXPECT_LE(b.calls[i - 1], b.calls[i]);
}

TEST(StatusCallbackOff, CallbackIsNotCalledWhileDisabled)
{
    ScratchDir dir;
    CancellingBitmap b;
    b.cancelAt = 0;
    MakePattern(b, 50, 50, 24);
    EXPECT_EQ(SUCCESS, b.Save(dir.Path("p.bmp").c_str(), FILE_BMP, 0, 2));
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(CallbacksOn, CancelStopsRotation)
{
    CancellingBitmap b;
    MakePattern(b, 100, 80, 24);
    EXPECT_EQ(LERR_USER_ABORT, b.Rotate(4500, ROTATE_RESIZE, RGB(255, 255, 255)));
    EXPECT_EQ(100, b.GetWidth());
}

TEST_F(CallbacksOn, CancelStopsListSaveAndLoad)
{
    ScratchDir dir;
    std::string path = dir.Path("list.tif");
    {
        LBitmapList list;
        for (int i = 0; i < 3; ++i) {
            LBitmapBase page;
            MakePattern(page, 60, 40, 24);
            list.InsertItem(&page);
        }
        LBase::EnableStatusCallBack(FALSE);
        ASSERT_EQ(SUCCESS, list.Save(path.c_str(), FILE_TIF, 0, 2));
        LBase::EnableStatusCallBack(TRUE);
    }
    class CancellingList : public LBitmapList {
    public:
        int StatusCallBack(int percent) override { return percent >= 50 ? LERR_USER_ABORT : SUCCESS; }
    } list;
    EXPECT_EQ(LERR_USER_ABORT, list.Load(path.c_str()));
    EXPECT_EQ(0, list.GetItemsCount());
    LBase::EnableStatusCallBack(FALSE);
    ASSERT_EQ(SUCCESS, list.Load(path.c_str()));
    LBase::EnableStatusCallBack(TRUE);
    std::string out = dir.Path("out.tif");
    EXPECT_EQ(LERR_USER_ABORT, list.Save(out.c_str(), FILE_TIF, 0, 2));
    EXPECT_FALSE(FileExists(out));
}

} // namespace

namespace {

TEST_F(CallbacksOn, CancelledPageAppendLeavesTheFileAsItWas)
{
    ScratchDir dir;
    std::string path = dir.Path("pages.tif");
    LBitmapBase first;
    MakePattern(first, 80, 60, 24);
    LBase::EnableStatusCallBack(FALSE);
    ASSERT_EQ(SUCCESS, first.Save(path.c_str(), FILE_TIF, 0, 2, 3, 1));
    LBase::EnableStatusCallBack(TRUE);
    std::string before = ReadFile(path);
    CancellingBitmap second;
    MakePattern(second, 300, 200, 24);
    EXPECT_EQ(LERR_USER_ABORT, second.Save(path.c_str(), FILE_TIF, 0, 2, 3, 2));
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(1, dir.FileCount());
}

} // namespace
