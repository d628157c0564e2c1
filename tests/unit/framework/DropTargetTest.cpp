// The OLE drop target of a window: each drag notification reaches the window's overridable
// of the same name with client coordinates, and a drop is decided by OnDropEx, else OnDrop.
#include <gtest/gtest.h>
#include "TestApp.h"
#include "fwole.h"

namespace {

// Each hook records its arguments and returns what the test has set, so a test can choose the
// window's answer and then check which hooks ran, in which order and with what.
class CDropWnd : public CWnd {
public:
    std::vector<std::string> calls;
    CPoint lastPoint;
    DWORD lastKeys = 0;
    // Kept apart from `lastKeys`, which the drop hooks overwrite with 0 because they are given no
    // keys.
    DWORD overKeys = 0;
    DROPEFFECT overEffect = DROPEFFECT_NONE;
    // With -1 from OnDropEx the decision passes on to OnDrop; any other value set by these tests
    // is the final effect.
    DROPEFFECT dropExAnswer = (DROPEFFECT)-1;
    BOOL dropAnswer = FALSE;
    DROPEFFECT dropDefault = 0, dropList = 0, dropEffect = 0;
    bool sawText = false;

    DROPEFFECT OnDragEnter(COleDataObject* pData, DWORD keys, CPoint point) override {
        Note("enter", pData, keys, point);
        return DROPEFFECT_COPY;
    }
    DROPEFFECT OnDragOver(COleDataObject* pData, DWORD keys, CPoint point) override {
        Note("over", pData, keys, point);
        overKeys = keys;
        return overEffect;
    }
    void OnDragLeave() override { calls.push_back("leave"); }
    BOOL OnDrop(COleDataObject* pData, DROPEFFECT effect, CPoint point) override {
        Note("drop", pData, 0, point);
        dropEffect = effect;
        return dropAnswer;
    }
    DROPEFFECT OnDropEx(COleDataObject* pData, DROPEFFECT def, DROPEFFECT list, CPoint point) override {
        Note("dropex", pData, 0, point);
        dropDefault = def;
        dropList = list;
        return dropExAnswer;
    }

private:
    void Note(const char* what, COleDataObject* pData, DWORD keys, CPoint point) {
        calls.push_back(what);
        lastKeys = keys;
        lastPoint = point;
        // Overwritten on each call with data, so it tells about the latest one only. A null data
        // object counts as having no text.
        sawText = pData && pData->IsDataAvailable(CF_TEXT);
    }
};

class DropTarget : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        // Drag and drop needs OLE on this thread. S_FALSE, when it was already initialised, is a
        // success too and is matched by the OleUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        // A popup without a border has its client area start at the window's corner, (100, 50).
        // The screen point (130, 90) is therefore (30, 40) inside it.
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "drop", WS_POPUP, CRect(100, 50, 300, 250), nullptr, 0));
        ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP, CRect(100, 50, 300, 250), nullptr, 0));
        // The four zero bytes are an empty text; the tests only ask whether the format is
        // available.
        HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
        source.CacheGlobalData(CF_TEXT, text);
    }
    void TearDown() override {
        // The registration is withdrawn while the windows and OLE are still there; both go away in
        // the lines that follow.
        target.Revoke();
        wnd.DestroyWindow();
        plain.DestroyWindow();
        ::OleUninitialize();
    }
    CDropWnd wnd;
    CWnd plain;
    COleDropTarget target;
    COleDataSource source;
    const POINTL at = {130, 90};   // (30, 40) in the window's client area
};

}  // namespace

TEST_F(DropTarget, DragNotificationsReachTheWindowInClientCoordinates) {
    // A target can't be registered without a window, and the refused attempt must not hinder the
    // real one after it.
    EXPECT_FALSE(target.Register(nullptr));
    ASSERT_TRUE(target.Register(&wnd));
    // The variable works both ways: it brings in the effects that the source allows and takes back
    // the one the window chose, so copy and move go in and copy comes out.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.DragEnter(source.GetDataObject(), MK_CONTROL, at, &effect));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, effect);
    EXPECT_EQ(CPoint(30, 40), wnd.lastPoint);
    EXPECT_EQ((DWORD)MK_CONTROL, wnd.lastKeys);
    EXPECT_TRUE(wnd.sawText) << "the window sees the drag's data";
    wnd.overEffect = DROPEFFECT_MOVE;
    // The source is not passed again here, so the text the window sees must come from the data
    // object kept since DragEnter.
    EXPECT_EQ(S_OK, target.DragOver(MK_SHIFT, at, &effect));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_MOVE, effect);
    EXPECT_TRUE(wnd.sawText) << "drag over keeps the data of drag enter";
    EXPECT_EQ(S_OK, target.DragLeave());
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "leave"}), wnd.calls);
    // Without a place to store the effect the call is refused. It comes after the list of calls is
    // compared, so it has no part in that.
    EXPECT_EQ(E_INVALIDARG, target.DragOver(0, at, nullptr));
}

TEST_F(DropTarget, ADropIsDecidedByOnDropExElseOnDrop) {
    ASSERT_TRUE(target.Register(&wnd));
    const struct {
        const char* name;
        DROPEFFECT over;
        DROPEFFECT dropEx;
        BOOL drop;
        DROPEFFECT expected;
        std::vector<std::string> calls;
    } cases[] = {
        {"OnDrop takes it", DROPEFFECT_MOVE, (DROPEFFECT)-1, TRUE, DROPEFFECT_MOVE, {"over", "dropex", "drop"}},
        {"OnDrop refuses", DROPEFFECT_COPY, (DROPEFFECT)-1, FALSE, DROPEFFECT_NONE, {"over", "dropex", "drop"}},
        {"OnDropEx decides", DROPEFFECT_MOVE, DROPEFFECT_COPY, TRUE, DROPEFFECT_COPY, {"over", "dropex"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so the calls of the row before are dropped first.
        wnd.calls.clear();
        wnd.overEffect = c.over;
        wnd.dropExAnswer = c.dropEx;
        wnd.dropAnswer = c.drop;
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        // No DragEnter comes first. Drop itself asks OnDragOver for the effect, offers that to
        // OnDropEx, and goes on to OnDrop only after an answer of -1.
        EXPECT_EQ(S_OK, target.Drop(source.GetDataObject(), MK_CONTROL, at, &effect));
        EXPECT_EQ(c.expected, effect);
        EXPECT_EQ(c.calls, wnd.calls);
        EXPECT_EQ((DWORD)MK_CONTROL, wnd.overKeys) << "the effect is asked for the keys held at the drop";
        EXPECT_EQ(c.over, wnd.dropDefault) << "OnDropEx gets the effect at the drop";
        EXPECT_EQ((DROPEFFECT)(DROPEFFECT_COPY | DROPEFFECT_MOVE), wnd.dropList) << "and the effects allowed";
        // Three calls mean that OnDrop ran. In the last row it doesn't, and `dropEffect` still
        // holds the copy of the row before while `over` is move, so the comparison would fail
        // there.
        if (c.calls.size() == 3) {
            EXPECT_EQ(c.over, wnd.dropEffect);
        }
        EXPECT_EQ(CPoint(30, 40), wnd.lastPoint);
    }
}

TEST_F(DropTarget, AWindowWithoutHooksTakesNothing) {
    ASSERT_TRUE(target.Register(&plain));
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target.DragEnter(source.GetDataObject(), 0, at, &effect));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, effect);
    // DragEnter has set the variable to none; without a new value the last check would pass even
    // if Drop wrote nothing.
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target.Drop(source.GetDataObject(), 0, at, &effect));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, effect);
}
