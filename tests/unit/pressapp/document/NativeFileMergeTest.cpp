// Merging a one-page template into a document of several pages shown in a view: everything the
// file gives goes to the page the view shows, and the other pages keep theirs.
#include <gtest/gtest.h>
#include <string>
#include "TranspText.h"
#include "ViewFixture.h"

namespace {

class NativeFileMerge : public ViewTest {};

}  // namespace

TEST_F(NativeFileMerge, AOnePageTemplateGoesWhollyToTheActivePage)
{
    TempFolder folder;
    const std::string path = folder.Path("one.pdt");
    {
        auto source = NewDocument();
        LBitmapBase bitmap;
        MakeImage(bitmap, 30, 20, 96, RGB(1, 2, 3));
        ASSERT_TRUE(source->CreateFromBitmap(&bitmap, 0, 0));
        source->GetErasedList(0)->AddErased(CRect(1, 1, 5, 5));
        CTranspText* text = new CTranspText(nullptr, 10, 20, TEXTSTYLE(), "Hi", 0, TRUE);
        text->SetObjectName("Text0");
        source->AddObjectToList(text);
        source->AddDBField(text, 0);
        ASSERT_TRUE(source->OnSaveDocument(path.c_str()));
    }
    Open(40, 30, 96, CSize(800, 1000));
    for (int i = 0; i < 4; ++i) {
        PAGEINFO* page = new PAGEINFO(m_doc.get());
        m_doc->InitPageDBTable(page);
        m_doc->AppendPage(page);
    }
    m_view->SetActivePage(2);
    m_doc->MergeToDoc(path.c_str());
    for (int p = 0; p < m_doc->GetPageCount(); ++p) {
        const bool target = p == 2;
        EXPECT_EQ(target ? 1 : 0, m_doc->GetObjectsList(p)->GetCount()) << p;
        EXPECT_EQ(target ? 1 : 0, m_doc->GetErasedList(p)->GetCount()) << p;
        EXPECT_EQ(target ? 1 : 0, m_doc->GetPageInfo(p)->m_DBTable.GetFieldsCount()) << p;
    }
    EXPECT_EQ(CPoint(40, 30), m_doc->GetPageSize(0)) << "the first page keeps its image";
    EXPECT_EQ(CPoint(30, 20), m_doc->GetPageSize(2)) << "the shown page takes the file's";
    EXPECT_EQ(2, m_doc->GetObjectsList(2)->GetHead()->GetPageNumber());
    EXPECT_TRUE(m_doc->IsModified());
}
