// CLeafmarkView: the group bar's commands on the selected objects (alignment on the group
// frame, equal spacing) and the align-to-grid command. Everything is measured on the objects'
// alignment rectangles, in document units.
#include "LeafmarkView.h"
#include <algorithm>
#include <cstdlib>
#include "LeafmarkDoc.h"
#include "UtilFn.h"

namespace {

// The selected objects of the list with their alignment rectangles, in list order.
std::vector<CLeafmarkView::SPACEITEM> SelectedItems(CTranspObjectList* list)
{
    std::vector<CLeafmarkView::SPACEITEM> items;
    if (!list)
        return items;
    POSITION pos = list->GetHeadPosition();
    while (pos) {
        CTranspBaseClass* object = list->GetNext(pos);
        if (!object || !object->IsSelected())
            continue;
        CLeafmarkView::SPACEITEM item = {object, CRect(0, 0, 0, 0)};
        object->GetAlignRect(&item.rect);
        items.push_back(item);
    }
    return items;
}

} // namespace

BOOL CLeafmarkView::IsSpaceEnabled()
{
    return GetSelObjectsCount() > 2;
}

CRect CLeafmarkView::GetGroupFrameRect()
{
    DEF_TRY("CLeafmarkView::GetGroupFrameRect")
        CRect frame(0, 0, 0, 0);
        for (const SPACEITEM& item : SelectedItems(m_pObjectsList))
            frame.UnionRect(&frame, &item.rect);
        return frame;
    DEF_CATCH(CRect(0, 0, 0, 0))
}

void CLeafmarkView::DoAlignLeft()
{
    DEF_TRY("CLeafmarkView::DoAlignLeft")
        CRect frame = GetGroupFrameRect();
        for (const SPACEITEM& item : SelectedItems(m_pObjectsList))
            item.pObject->AlignLeftTo(frame.left);
    DEF_CATCH_VOID
}

void CLeafmarkView::DoAlignRight()
{
    DEF_TRY("CLeafmarkView::DoAlignRight")
        CRect frame = GetGroupFrameRect();
        for (const SPACEITEM& item : SelectedItems(m_pObjectsList))
            item.pObject->AlignRightTo(frame.right);
    DEF_CATCH_VOID
}

void CLeafmarkView::DoAlignTop()
{
    DEF_TRY("CLeafmarkView::DoAlignTop")
        CRect frame = GetGroupFrameRect();
        for (const SPACEITEM& item : SelectedItems(m_pObjectsList))
            item.pObject->AlignTopTo(frame.top);
    DEF_CATCH_VOID
}

void CLeafmarkView::DoAlignBottom()
{
    DEF_TRY("CLeafmarkView::DoAlignBottom")
        CRect frame = GetGroupFrameRect();
        for (const SPACEITEM& item : SelectedItems(m_pObjectsList))
            item.pObject->AlignBottomTo(frame.bottom);
    DEF_CATCH_VOID
}

bool CLeafmarkView::CompareHorz(const SPACEITEM& a, const SPACEITEM& b)
{
    return a.rect.left < b.rect.left;
}

bool CLeafmarkView::CompareVert(const SPACEITEM& a, const SPACEITEM& b)
{
    return a.rect.top < b.rect.top;
}

std::vector<int> CLeafmarkView::SpacedStarts(const std::vector<std::pair<int, int>>& spans, int extent)
{
    DEF_TRY("CLeafmarkView::SpacedStarts")
        std::vector<int> starts;
        for (const auto& span : spans)
            starts.push_back(span.first);
        size_t count = spans.size();
        if (count < 3)
            return starts;
        // Summed in 64 bits: many wide objects would overflow an int.
        long long total = 0;
        for (const auto& span : spans)
            total += std::llabs((long long)span.second - span.first);
        long long gap = ((long long)extent - total) / (long long)(count - 1);
        long long at = spans[0].second + gap;
        for (size_t i = 1; i + 1 < count; ++i) {
            starts[i] = (int)at;
            at += std::llabs((long long)spans[i].second - spans[i].first) + gap;
        }
        return starts;
    DEF_CATCH(std::vector<int>())
}

void CLeafmarkView::DoSpaceHorz()
{
    DEF_TRY("CLeafmarkView::DoSpaceHorz")
        CRect frame = GetGroupFrameRect();
        std::vector<SPACEITEM> items = SelectedItems(m_pObjectsList);
        if (items.size() < 3)
            return;
        std::stable_sort(items.begin(), items.end(), CompareHorz);
        std::vector<std::pair<int, int>> spans;
        for (const SPACEITEM& item : items)
            spans.emplace_back(item.rect.left, item.rect.right);
        std::vector<int> starts = SpacedStarts(spans, frame.Width());
        if (starts.size() != items.size())
            return;
        for (size_t i = 1; i + 1 < items.size(); ++i)
            items[i].pObject->AlignLeftTo(starts[i]);
    DEF_CATCH_VOID
}

void CLeafmarkView::DoSpaceVert()
{
    DEF_TRY("CLeafmarkView::DoSpaceVert")
        CRect frame = GetGroupFrameRect();
        std::vector<SPACEITEM> items = SelectedItems(m_pObjectsList);
        if (items.size() < 3)
            return;
        std::stable_sort(items.begin(), items.end(), CompareVert);
        std::vector<std::pair<int, int>> spans;
        for (const SPACEITEM& item : items)
            spans.emplace_back(item.rect.top, item.rect.bottom);
        std::vector<int> starts = SpacedStarts(spans, frame.Height());
        if (starts.size() != items.size())
            return;
        for (size_t i = 1; i + 1 < items.size(); ++i)
            items[i].pObject->AlignTopTo(starts[i]);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnGroupbarAlignLeft()
{
    DoAlignLeft();
}

void CLeafmarkView::OnGroupbarAlignRight()
{
    DoAlignRight();
}

void CLeafmarkView::OnGroupbarAlignTop()
{
    DoAlignTop();
}

void CLeafmarkView::OnGroupbarAlignBottom()
{
    DoAlignBottom();
}

void CLeafmarkView::OnUpdateGroupbarAlign(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateGroupbarAlign")
        if (pCmdUI)
            pCmdUI->Enable(IsGroup());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnGroupbarSpaceHorz()
{
    DoSpaceHorz();
}

void CLeafmarkView::OnGroupbarSpaceVert()
{
    DoSpaceVert();
}

void CLeafmarkView::OnUpdateGroupbarSpace(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateGroupbarSpace")
        if (pCmdUI)
            pCmdUI->Enable(IsSpaceEnabled());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditAlignToGrid()
{
    DEF_TRY("CLeafmarkView::OnEditAlignToGrid")
        if (GetSelObjectsCount() > 0)
            SnapGroupToGrid();
        else if (m_pActiveObject)
            SnapObjectToGrid(m_pActiveObject);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditAlignToGrid(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditAlignToGrid")
        if (pCmdUI)
            pCmdUI->Enable(m_pActiveObject != nullptr || GetSelObjectsCount() > 0);
    DEF_CATCH_VOID
}
