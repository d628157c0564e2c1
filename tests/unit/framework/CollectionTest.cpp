#include <gtest/gtest.h>
#include "fw.h"
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<int> Items(const CArray<int, int>& a) {
    std::vector<int> v;
    for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

template <class L>
std::vector<int> Items(const L& list) {
    std::vector<int> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

struct ArrayCase {
    const char* label;
    std::function<void(CArray<int, int>&)> op;
    std::vector<int> expected;
};

}  // namespace

TEST(Collections, ArrayOperations) {
    const ArrayCase cases[] = {
        {"add", [](CArray<int, int>& a) { a.Add(4); }, {1, 2, 3, 4}},
        {"insert at front", [](CArray<int, int>& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3}},
        {"insert two in middle", [](CArray<int, int>& a) { a.InsertAt(1, 7, 2); }, {1, 7, 7, 2, 3}},
        {"insert past end pads", [](CArray<int, int>& a) { a.InsertAt(5, 8); }, {1, 2, 3, 0, 0, 8}},
        {"remove one", [](CArray<int, int>& a) { a.RemoveAt(1); }, {1, 3}},
        {"remove two", [](CArray<int, int>& a) { a.RemoveAt(0, 2); }, {3}},
        {"set at grow", [](CArray<int, int>& a) { a.SetAtGrow(4, 5); }, {1, 2, 3, 0, 5}},
        {"set size shrinks", [](CArray<int, int>& a) { a.SetSize(1); }, {1}},
        {"append self", [](CArray<int, int>& a) { a.Append(a); }, {1, 2, 3, 1, 2, 3}},
        {"add own element", [](CArray<int, int>& a) { for (int i = 0; i < 3; ++i) a.Add(a[0]); }, {1, 2, 3, 1, 1, 1}},
        {"insert array", [](CArray<int, int>& a) {
             CArray<int, int> b; b.Add(5); b.Add(6); a.InsertAt(1, &b); }, {1, 5, 6, 2, 3}},
        {"remove all", [](CArray<int, int>& a) { a.RemoveAll(); }, {}},
    };
    for (const auto& c : cases) {
        CArray<int, int> a;
        a.Add(1); a.Add(2); a.Add(3);
        c.op(a);
        EXPECT_EQ(c.expected, Items(a)) << c.label;
        EXPECT_EQ((int)c.expected.size() - 1, a.GetUpperBound()) << c.label;
    }
}

TEST(Collections, ArrayRefusesIndexesOutsideIt) {
    CArray<int, int> a;
    a.Add(1);
    const std::function<void()> bad[] = {
        [&] { a.GetAt(1); }, [&] { a.GetAt(-1); }, [&] { a.SetAt(2, 0); },
        [&] { a.RemoveAt(0, 2); }, [&] { a.RemoveAt(-1); }, [&] { a.SetSize(-1); },
    };
    for (size_t i = 0; i < sizeof bad / sizeof bad[0]; ++i)
        EXPECT_THROW(bad[i](), CInvalidArgException) << "row " << i;
    EXPECT_EQ(1, a.GetSize());
}

TEST(Collections, NamedArraysHoldTheirTypes) {
    CStringArray s;
    s.Add("one");
    s.Add(CString("two"));
    s.InsertAt(0, "zero");
    ASSERT_EQ(3, s.GetSize());
    EXPECT_STREQ("zero", s[0]);
    EXPECT_STREQ("two", s.GetAt(2));
    CByteArray b;
    b.SetSize(3);
    EXPECT_EQ(0, b[2]);
    CDWordArray d;
    d.Add(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, d[0]);
    EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(s.IsKindOf(RUNTIME_CLASS(CByteArray)));
    EXPECT_STREQ("CStringArray", s.GetRuntimeClass()->m_lpszClassName);
}

namespace {
struct ListCase {
    const char* label;
    std::function<void(CList<int, int>&)> op;
    std::vector<int> expected;
};
}  // namespace

TEST(Collections, ListOperations) {
    const ListCase cases[] = {
        {"add head", [](CList<int, int>& l) { l.AddHead(0); }, {0, 1, 2, 3}},
        {"add tail", [](CList<int, int>& l) { l.AddTail(4); }, {1, 2, 3, 4}},
        {"insert before middle", [](CList<int, int>& l) { l.InsertBefore(l.FindIndex(1), 9); }, {1, 9, 2, 3}},
        {"insert after middle", [](CList<int, int>& l) { l.InsertAfter(l.FindIndex(1), 9); }, {1, 2, 9, 3}},
        {"insert before null is head", [](CList<int, int>& l) { l.InsertBefore(nullptr, 9); }, {9, 1, 2, 3}},
        {"insert after null is tail", [](CList<int, int>& l) { l.InsertAfter(nullptr, 9); }, {1, 2, 3, 9}},
        {"insert after tail", [](CList<int, int>& l) { l.InsertAfter(l.GetTailPosition(), 9); }, {1, 2, 3, 9}},
        {"remove found", [](CList<int, int>& l) { l.RemoveAt(l.Find(2)); }, {1, 3}},
        {"remove head", [](CList<int, int>& l) { EXPECT_EQ(1, l.RemoveHead()); }, {2, 3}},
        {"remove tail", [](CList<int, int>& l) { EXPECT_EQ(3, l.RemoveTail()); }, {1, 2}},
        {"set at", [](CList<int, int>& l) { l.SetAt(l.GetTailPosition(), 7); }, {1, 2, 7}},
        {"append self", [](CList<int, int>& l) { l.AddTail(&l); }, {1, 2, 3, 1, 2, 3}},
        {"prepend other", [](CList<int, int>& l) {
             CList<int, int> o; o.AddTail(8); o.AddTail(9); l.AddHead(&o); }, {8, 9, 1, 2, 3}},
        {"remove while iterating", [](CList<int, int>& l) {
             for (POSITION pos = l.GetHeadPosition(); pos;) {
                 POSITION cur = pos;
                 if (l.GetNext(pos) % 2) l.RemoveAt(cur);
             } }, {2}},
        {"remove all", [](CList<int, int>& l) { l.RemoveAll(); }, {}},
    };
    for (const auto& c : cases) {
        CList<int, int> l;
        l.AddTail(1); l.AddTail(2); l.AddTail(3);
        c.op(l);
        EXPECT_EQ(c.expected, Items(l)) << c.label;
        EXPECT_EQ((int)c.expected.size(), l.GetCount()) << c.label;
        std::vector<int> backwards;
        for (POSITION pos = l.GetTailPosition(); pos;) backwards.insert(backwards.begin(), l.GetPrev(pos));
        EXPECT_EQ(c.expected, backwards) << c.label << " (walked from the tail)";
    }
}

TEST(Collections, ListLookups) {
    CList<int, int> l;
    for (int v : {5, 6, 5, 7}) l.AddTail(v);
    POSITION first = l.Find(5);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(l.GetHeadPosition(), first);
    POSITION second = l.Find(5, first);
    EXPECT_EQ(l.FindIndex(2), second);
    EXPECT_EQ(nullptr, l.Find(5, second));
    EXPECT_EQ(nullptr, l.Find(42));
    EXPECT_EQ(nullptr, l.FindIndex(4));
    EXPECT_EQ(nullptr, l.FindIndex(-1));
    EXPECT_EQ(7, l.GetAt(l.FindIndex(3)));
    CList<int, int> empty;
    EXPECT_THROW(empty.GetHead(), CInvalidArgException);
    EXPECT_THROW(empty.RemoveTail(), CInvalidArgException);
    POSITION none = nullptr;
    EXPECT_THROW(l.GetNext(none), CInvalidArgException);
}

TEST(Collections, TypedPointerLists) {
    struct Page { int n; };
    Page a{1}, b{2};
    CTypedPtrList<CPtrList, Page*> pages;
    pages.AddTail(&a);
    pages.AddTail(&b);
    int sum = 0;
    for (POSITION pos = pages.GetHeadPosition(); pos;) sum += pages.GetNext(pos)->n;
    EXPECT_EQ(3, sum);
    EXPECT_EQ(&b, pages.GetTail());
    CTypedPtrArray<CPtrArray, Page*> arr;
    arr.Add(&b);
    arr[0] = &a;
    EXPECT_EQ(1, arr[0]->n);
    CStringList names;
    names.AddTail("x");
    names.AddHead(CString("w"));
    EXPECT_NE(nullptr, names.Find("x"));
    EXPECT_STREQ("w", names.GetHead());
}

TEST(Collections, MapsLookUpAndIterateInInsertionOrder) {
    CMapStringToPtr map;
    int one = 1, two = 2, three = 3;
    map.SetAt("one", &one);
    map.SetAt("two", &two);
    map["three"] = &three;
    map.SetAt("one", &three);   // replaces, keeps its place
    void* p = nullptr;
    EXPECT_TRUE(map.Lookup("one", p));
    EXPECT_EQ(&three, p);
    EXPECT_FALSE(map.Lookup("ONE", p));   // keys are case-sensitive
    EXPECT_TRUE(map.RemoveKey("two"));
    EXPECT_FALSE(map.RemoveKey("two"));
    std::vector<std::string> keys;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key.str());
    }
    EXPECT_EQ((std::vector<std::string>{"one", "three"}), keys);
    CMapPtrToPtr ptrs;
    ptrs[&one] = &two;
    EXPECT_TRUE(ptrs.Lookup(&one, p));
    EXPECT_EQ(&two, p);
    EXPECT_EQ(1, ptrs.GetCount());
}

TEST(Collections, RectanglesAndPoints) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(20, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_EQ(CPoint(20, 40), r.CenterPoint());
    r.TopLeft().x = 0;
    EXPECT_EQ(0, r.left);
    CRect n(30, 60, 10, 20);
    n.NormalizeRect();
    EXPECT_EQ(CRect(10, 20, 30, 60), n);
    EXPECT_EQ(CRect(15, 25, 30, 60), CRect(10, 20, 30, 60) & CRect(15, 25, 40, 70));
    EXPECT_EQ(CRect(10, 20, 40, 70), CRect(10, 20, 30, 60) | CRect(15, 25, 40, 70));
    EXPECT_TRUE((CRect(0, 0, 5, 5) & CRect(6, 6, 9, 9)).IsRectEmpty());
    CRect m(0, 0, 10, 10);
    m.InflateRect(1, 2);
    m.OffsetRect(CPoint(5, 5));
    EXPECT_EQ(CRect(4, 3, 16, 17), m);
    EXPECT_EQ(CSize(3, -4), CPoint(5, 1) - CPoint(2, 5));
    EXPECT_EQ(CPoint(-3, 4), CPoint((LPARAM)MAKELPARAM(-3, 4)));
    EXPECT_TRUE(CRect(0, 0, 2, 2).PtInRect(CPoint(1, 1)));
    EXPECT_FALSE(CRect(0, 0, 2, 2).PtInRect(CPoint(2, 1)));
}

TEST(Collections, SubstringsOfDocumentStrings) {
    const char* full = "\nLeafmark\nLeafmark\nTemplates (*.pdt)\n.pdt\nLeafmark.Document\nLeafmark Document";
    const struct { int index; bool found; const char* text; } cases[] = {
        {0, true, ""}, {1, true, "Leafmark"}, {4, true, ".pdt"}, {6, true, "Leafmark Document"},
        {7, false, ""}, {-1, false, ""},
    };
    for (const auto& c : cases) {
        CString s("junk");
        EXPECT_EQ(c.found, AfxExtractSubString(s, full, c.index) != FALSE) << c.index;
        EXPECT_STREQ(c.text, s) << c.index;
    }
    CString out;
    const char* args[] = {"a.pdt", "disk"};
    AfxFormatStrings(out, "Save %1 to %2? %3 100%", args, 2);
    EXPECT_STREQ("Save a.pdt to disk?  100%", out);
}
