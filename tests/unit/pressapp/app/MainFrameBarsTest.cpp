#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "BarTestFixture.h"

// Where the main frame's bars stand: the first start's rows on each side, a saved layout brought
// back, and the frame laid out around them as soon as it is made, before it is ever shown.
namespace {

class MainFrameBarsTest : public BarTestFixture {
protected:
    MainFrameBarsTest() : BarTestFixture("MainFrameBarsTest") {}

    CControlBar& Bar(UINT viewCommand) { return *m_frame->GetBarForCommand(viewCommand); }
    // The bars of each row of one side, by their view commands, in their order.
    std::vector<std::vector<UINT>> Rows(UINT side) {
        auto* dock = dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_frame->m_hWnd, (int)side)));
        std::vector<std::vector<UINT>> rows;
        if (!dock) return rows;
        for (int r = 0; r < dock->GetRowCount(); ++r) {
            rows.emplace_back();
            for (int p = 0; p < dock->GetRowLength(r); ++p)
                for (UINT command : kCommands)
                    if (m_frame->GetBarForCommand(command) == dock->GetBarAt(r, p)) rows.back().push_back(command);
        }
        return rows;
    }
    CRect ClientRectOf(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        m_frame->ScreenToClient(&r);
        return r;
    }
    static constexpr UINT kCommands[] = {ID_VIEW_MAIN_BAR,          ID_VIEW_MULTIPAGE_TOOLS_BAR, ID_VIEW_DB_BAR,
                                         ID_VIEW_TEXT_STYLE_BAR,    ID_VIEW_DRAWING_TOOLS_BAR,   ID_VIEW_ALIGN_TOOLS_BAR,
                                         ID_VIEW_DOCUMENTS_BAR,     ID_VIEW_SHELF_BAR,           ID_VIEW_TEMPLATES_BAR};
};

constexpr UINT MainFrameBarsTest::kCommands[];

}  // namespace

TEST_F(MainFrameBarsTest, FirstStartPutsEachBarInItsRowAndLaysThemOutBeforeTheFrameShows) {
    RestartFrame();
    ASSERT_FALSE(m_frame->IsWindowVisible());
    const std::vector<std::vector<UINT>> top = {{ID_VIEW_MAIN_BAR},
                                                {ID_VIEW_MULTIPAGE_TOOLS_BAR, ID_VIEW_DB_BAR},
                                                {ID_VIEW_TEXT_STYLE_BAR},
                                                {ID_VIEW_DRAWING_TOOLS_BAR, ID_VIEW_ALIGN_TOOLS_BAR},
                                                {ID_VIEW_DOCUMENTS_BAR}};
    EXPECT_EQ(top, Rows(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(std::vector<std::vector<UINT>>{{ID_VIEW_TEMPLATES_BAR}}, Rows(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(std::vector<std::vector<UINT>>{{ID_VIEW_SHELF_BAR}}, Rows(AFX_IDW_DOCKBAR_RIGHT));
    EXPECT_FALSE(Bar(ID_VIEW_MULTIPAGE_TOOLS_BAR).IsVisible());
    EXPECT_FALSE(Bar(ID_VIEW_DB_BAR).IsVisible());

    // Laid out already: the rows stack down the top side, the group bar right beside the
    // drawing tools, the documents strip under them and the view area under the top side.
    CRect main = ClientRectOf(Bar(ID_VIEW_MAIN_BAR)), style = ClientRectOf(Bar(ID_VIEW_TEXT_STYLE_BAR));
    CRect drawing = ClientRectOf(Bar(ID_VIEW_DRAWING_TOOLS_BAR)), group = ClientRectOf(Bar(ID_VIEW_ALIGN_TOOLS_BAR));
    CRect documents = ClientRectOf(Bar(ID_VIEW_DOCUMENTS_BAR));
    EXPECT_GT(main.Height(), 0);
    EXPECT_EQ(main.bottom, style.top);
    EXPECT_EQ(style.bottom, drawing.top);
    EXPECT_EQ(drawing.top, group.top);
    EXPECT_EQ(drawing.right, group.left);
    EXPECT_LE(drawing.bottom, documents.top);
    CWnd* client = CWnd::FromHandle(m_frame->m_hWndMDIClient);
    ASSERT_NE(nullptr, client);
    EXPECT_GE(ClientRectOf(*client).top, documents.bottom);
    EXPECT_GT(ClientRectOf(*client).Height(), 0);

    // Shown, the window holds the keyboard focus in its document area, not in one of its bars.
    m_frame->ShowWindow(SW_SHOW);
    Drain();
    EXPECT_EQ(m_frame->m_hWndMDIClient, ::GetFocus());
}

TEST_F(MainFrameBarsTest, ASavedLayoutComesBackInPlace) {
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_DB_BAR);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_MULTIPAGE_TOOLS_BAR);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TEXT_STYLE_BAR);
    m_frame->SaveBarState("Settings\\BarState");
    RestartFrame();
    EXPECT_TRUE(Bar(ID_VIEW_DB_BAR).IsVisible());
    EXPECT_TRUE(Bar(ID_VIEW_MULTIPAGE_TOOLS_BAR).IsVisible());
    EXPECT_FALSE(Bar(ID_VIEW_TEXT_STYLE_BAR).IsVisible());
    CRect multipage = ClientRectOf(Bar(ID_VIEW_MULTIPAGE_TOOLS_BAR)), db = ClientRectOf(Bar(ID_VIEW_DB_BAR));
    CRect main = ClientRectOf(Bar(ID_VIEW_MAIN_BAR)), drawing = ClientRectOf(Bar(ID_VIEW_DRAWING_TOOLS_BAR));
    EXPECT_EQ(main.bottom, multipage.top);
    EXPECT_EQ(multipage.right, db.left);
    EXPECT_EQ(multipage.top, db.top);
    // The hidden text style row takes no room.
    EXPECT_EQ(std::max(multipage.bottom, db.bottom), drawing.top);
}
