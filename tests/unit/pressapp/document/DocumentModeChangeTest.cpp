// A program mode change reaches the document's page view through the document.
#include "ViewFixture.h"

namespace {

class DocumentModeChange : public ViewTest {};

TEST_F(DocumentModeChange, TheViewLeavesWhatTheOldModeDid)
{
    Open(300, 200, 96, CSize(300, 200));
    ASSERT_FALSE(HasFatalFailure());
    m_view->OnInitialUpdate();
    CTranspBaseClass* active = m_view->CreateRectangle(CRect(20, 20, 60, 60), TRUE);
    ASSERT_EQ(active, m_view->GetActiveObject());
    TestView::s_mode = MODE_SELECT;
    m_doc->ProgramModeChanged();
    EXPECT_EQ(nullptr, m_view->GetActiveObject()) << "select mode leaves no object active";
    EXPECT_FALSE(active->IsFocused());
}

}  // namespace
