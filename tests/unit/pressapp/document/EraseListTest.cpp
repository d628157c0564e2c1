/*
 * Checks how a list of erased and unerased rectangles takes new entries, turns into a GDI region
 * and goes through an archive. The tests build a list with AddErased, AddUnerased or a load, then
 * compare it as text from Describe or as a character picture of its region. Order carries meaning
 * throughout: a later entry overrides an earlier one where they overlap, so the expected strings
 * fix the sequence as well as the contents. The archive tests build their bytes by hand, and so
 * pin the layout separately from the code that writes it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ArchiveBytes.h"
#include "EraseList.h"

namespace {

struct Step {
    char kind;   // 'E' AddErased, 'U' AddUnerased
    RECT rect;
    // Return value of the call. FALSE means the rectangle was not added, yet the list may still
    // have changed: an unerase can remove entries and then find nothing left to cut.
    BOOL expected;
};

// The list as "E(l,t,r,b) U(l,t,r,b) ...", oldest first.
std::string Describe(const CEraseList& list)
{
    std::string text;
    POSITION pos = list.GetHeadPosition();
    // GetNext returns the entry at pos and moves pos on, reaching null after the tail. An empty
    // list starts at null and gives "".
    while (pos) {
        const _ERASERECT* e = list.GetNext(pos);
        text += (text.empty() ? "" : " ") + std::string(e->bUnerased ? "U(" : "E(") + std::to_string(e->rect.left) +
                "," + std::to_string(e->rect.top) + "," + std::to_string(e->rect.right) + "," +
                std::to_string(e->rect.bottom) + ")";
    }
    return text;
}

std::vector<BYTE> Entry(RECT r, int32_t unerased)
{
    // Same order as the fields of _ERASERECT, five 4-byte integers, so one entry takes 20 bytes.
    return Concat({Int32(r.left), Int32(r.top), Int32(r.right), Int32(r.bottom), Int32(unerased)});
}

// Loads the entries (count, then the entries) into `list`.
void LoadEntries(CEraseList& list, std::initializer_list<std::vector<BYTE>> entries)
{
    std::vector<BYTE> bytes = Int32((int32_t)entries.size());
    for (const auto& e : entries)
        bytes.insert(bytes.end(), e.begin(), e.end());
    LoadArchive in(bytes);
    list.Serialize(in.ar(), 0);
    // Leftover bytes would mean that Serialize read fewer or smaller entries than the count
    // announced.
    EXPECT_EQ(0u, in.Remaining());
}

// Whether (x, y) is erased by the list, walking it the slow way: erased entries set the
// pixel, unerased ones clear it.
bool ModelErased(const CEraseList& list, int x, int y)
{
    // Starting at false is what makes an unerased entry at the head harmless: it clears a pixel
    // that nothing has set yet.
    bool erased = false;
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        const _ERASERECT* e = list.GetNext(pos);
        POINT pt = {x, y};
        // PtInRect leaves out the right and bottom edges, as GDI regions do, so the model and the
        // region can agree on border pixels.
        if (::PtInRect(&e->rect, pt))
            erased = !e->bUnerased;
    }
    return erased;
}

// The region as rows of '#' (erased) and '.' over a page of width x height pixels.
std::vector<std::string> Picture(HRGN region, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += ::PtInRegion(region, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(EraseList, EntryIsTwentyBytes)
{
    // Four 4-byte LONGs and a 4-byte BOOL without padding, the same size as an entry in the
    // archive.
    EXPECT_EQ(20u, sizeof(_ERASERECT));
    EXPECT_EQ(16u, offsetof(_ERASERECT, bUnerased));
}

TEST(EraseList, RulesTable)
{
    const RECT A = {10, 10, 50, 50};     // large erased area
    const RECT B = {20, 20, 40, 40};     // hole inside A
    const RECT C = {25, 25, 30, 30};     // inside B
    const RECT away = {100, 100, 110, 110};
    const RECT small1 = {12, 12, 14, 14};
    const RECT small2 = {30, 30, 35, 35};
    const RECT part = {40, 40, 60, 60};  // overlaps A partly
    const RECT ov = {5, 5, 15, 15};
    const RECT cover = {0, 0, 16, 16};

    // The steps of a case run on one list, so each result depends on those before it. An equal
    // rectangle replaces the old entry and returns TRUE, while a smaller one inside it is refused.
    // In the case that leaves an unerased head, cover (0,0,16,16) contains ov (5,5,15,15) and
    // removes it, but (8,8,20,20) reaches past 16 and stays.
    const struct {
        const char* label;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"erase on an empty list adds", {{'E', A, TRUE}}, "E(10,10,50,50)"},
        {"erase inside an erased entry is refused", {{'E', A, TRUE}, {'E', B, FALSE}}, "E(10,10,50,50)"},
        {"erase of the same rectangle again replaces it", {{'E', A, TRUE}, {'E', A, TRUE}}, "E(10,10,50,50)"},
        {"erase covering two older entries replaces both",
         {{'E', small1, TRUE}, {'E', small2, TRUE}, {'E', A, TRUE}},
         "E(10,10,50,50)"},
        {"erase beside an entry adds", {{'E', A, TRUE}, {'E', away, TRUE}}, "E(10,10,50,50) E(100,100,110,110)"},
        {"erase inside a hole inside an erased area is not added",
         {{'E', A, TRUE}, {'U', B, TRUE}, {'E', C, FALSE}},
         "E(10,10,50,50) U(20,20,40,40)"},
        {"unerase touching nothing erased is refused", {{'E', A, TRUE}, {'U', away, FALSE}}, "E(10,10,50,50)"},
        {"unerase overlapping an erased entry partly adds",
         {{'E', A, TRUE}, {'U', part, TRUE}},
         "E(10,10,50,50) U(40,40,60,60)"},
        {"unerase inside an unerased hole is refused",
         {{'E', A, TRUE}, {'U', B, TRUE}, {'U', C, FALSE}},
         "E(10,10,50,50) U(20,20,40,40)"},
        {"unerase covering an erased entry removes it and has nothing left to cut",
         {{'E', small1, TRUE}, {'U', A, FALSE}},
         ""},
        {"erase over an old erased entry leaves its unerased successor at the head",
         {{'E', ov, TRUE}, {'U', B, FALSE}, {'U', {8, 8, 20, 20}, TRUE}, {'E', cover, TRUE}},
         "U(8,8,20,20) E(0,0,16,16)"},
        {"unerase drops the unerased entries at the head first",
         {{'E', ov, TRUE}, {'U', {8, 8, 20, 20}, TRUE}, {'E', cover, TRUE}, {'U', {10, 0, 30, 5}, TRUE}},
         "E(0,0,16,16) U(10,0,30,5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CEraseList list;
        int index = 0;
        for (const Step& step : c.steps) {
            BOOL got = step.kind == 'E' ? list.AddErased(step.rect) : list.AddUnerased(step.rect);
            EXPECT_EQ(step.expected, got) << "step " << index;
            ++index;
        }
        EXPECT_EQ(c.expected, Describe(list));
    }
}

TEST(EraseList, UneraseOnAnAllUnerasedListEmptiesIt)
{
    CEraseList list;
    // Loaded rather than built with AddUnerased, which refuses a rectangle that touches no erased
    // entry and so could not start such a list.
    LoadEntries(list, {Entry({0, 0, 10, 10}, 1), Entry({20, 20, 30, 30}, 1)});
    ASSERT_EQ("U(0,0,10,10) U(20,20,30,30)", Describe(list));
    // FALSE although the list changes: both unerased entries go, and no erased one remains for the
    // new rectangle to cut.
    EXPECT_FALSE(list.AddUnerased({0, 0, 5, 5}));
    EXPECT_EQ("", Describe(list));
}

TEST(EraseList, RegionFollowsTheListPixelByPixel)
{
    // Hole in an erased area, a partial unerase of another, and an unerased entry at the
    // head whose erased predecessor was replaced: it cuts nothing.
    const struct {
        const char* label;
        std::vector<Step> steps;
        std::vector<std::string> picture;
    } cases[] = {
        {"hole stays when erasing inside it",
         {{'E', {1, 1, 9, 7}, TRUE}, {'U', {3, 2, 6, 5}, TRUE}, {'E', {4, 3, 5, 4}, FALSE}},
         {"..........",
          ".########.",
          ".##...###.",
          ".##...###.",
          ".##...###.",
          ".########.",
          ".########.",
          ".........."}},
        {"partial unerase cuts a corner",
         {{'E', {0, 0, 6, 5}, TRUE}, {'U', {4, 3, 10, 8}, TRUE}},
         {"######....",
          "######....",
          "######....",
          "####......",
          "####......",
          "..........",
          "..........",
          ".........."}},
        {"unerased entry at the head cuts nothing",
         {{'E', {0, 0, 4, 4}, TRUE}, {'U', {2, 2, 7, 7}, TRUE}, {'E', {0, 0, 5, 5}, TRUE}},
         {"#####.....",
          "#####.....",
          "#####.....",
          "#####.....",
          "#####.....",
          "..........",
          "..........",
          ".........."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CEraseList list;
        for (const Step& step : c.steps)
            EXPECT_EQ(step.expected, step.kind == 'E' ? list.AddErased(step.rect) : list.AddUnerased(step.rect));
        HRGN region = list.CreateErasedRegion();
        ASSERT_NE(nullptr, region);
        // The drawn picture is fixed by hand. In the corner case, (4,3,10,8) cuts columns 4 and 5
        // from rows 3 and 4 of (0,0,6,5), leaving "####".
        EXPECT_EQ(c.picture, Picture(region, 10, 8));
        // Compares again with the entry-by-entry model, which names the exact pixel on a mismatch.
        // The region must live until this loop ends, since the caller owns the handle and deletes
        // it.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(ModelErased(list, x, y), ::PtInRegion(region, x, y) != FALSE) << x << "," << y;
        ::DeleteObject(region);
    }
}

TEST(EraseList, EmptyListGivesAnEmptyRegion)
{
    CEraseList list;
    HRGN region = list.CreateErasedRegion();
    ASSERT_NE(nullptr, region);
    RECT box;
    // An empty list still yields a real region handle; GetRgnBox reports its emptiness through the
    // return value, not through box.
    EXPECT_EQ(NULLREGION, ::GetRgnBox(region, &box));
    ::DeleteObject(region);
}

TEST(EraseList, RegionInThePaintersCoordinates)
{
    CEraseList list;
    list.AddErased({1, 1, 4, 3});
    list.AddUnerased({2, 2, 6, 6});
    // Page pixels to a view at zoom 2, scrolled by (1, 0).
    HRGN region = list.CreateErasedRegion([](const RECT& r) {
        // The mapping applies to erased and unerased entries alike: (1,1,4,3) becomes (1,2,7,6),
        // and (2,2,6,6) becomes (3,4,11,12). The second cuts rows 4 and 5 from column 3 on, so
        // only columns 1 and 2 remain there.
        RECT t = {r.left * 2 - 1, r.top * 2, r.right * 2 - 1, r.bottom * 2};
        return t;
    });
    ASSERT_NE(nullptr, region);
    EXPECT_EQ((std::vector<std::string>{
                  "..........",
                  "..........",
                  ".######...",
                  ".######...",
                  ".##.......",
                  ".##.......",
                  "..........",
              }),
              Picture(region, 10, 7));
    ::DeleteObject(region);
}

TEST(EraseList, StoresItsRecordBody)
{
    CEraseList list;
    list.AddErased({1, 2, 30, 40});
    list.AddUnerased({5, 6, 7, 8});
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { list.Serialize(ar, 3); });
    // The leading length does not count itself: 4 bytes for the number passed to Serialize, 4 for
    // the count and 2 * 20 for the entries make 48. Loading starts at the count, so the first two
    // integers are not part of what LoadEntries supplies.
    EXPECT_EQ(Concat({Int32(48), Int32(3), Int32(2), Entry({1, 2, 30, 40}, 0), Entry({5, 6, 7, 8}, 1)}), bytes);

    CEraseList empty;
    EXPECT_EQ(Concat({Int32(8), Int32(0), Int32(0)}),
              StoreBytes([&](CArchive& ar) { empty.Serialize(ar, 0); }));
}

TEST(EraseList, LoadingReplacesTheEntries)
{
    CEraseList list;
    list.AddErased({0, 0, 99, 99});
    // Negative coordinates must survive the load with their sign.
    LoadEntries(list, {Entry({1, 2, 3, 4}, 0), Entry({-5, -6, 7, 8}, 1)});
    EXPECT_EQ("E(1,2,3,4) U(-5,-6,7,8)", Describe(list));
}

TEST(EraseList, DamagedInputLeavesTheListAsItWas)
{
    // A count that the remaining bytes cannot hold gives badIndex: 3 entries need 60 bytes where
    // 20 follow, and 1 entry needs 20 where 12 follow. Only a count that is itself cut short, 2
    // bytes of 4, gives endOfFile.
    const struct {
        const char* label;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"negative count", Int32(-1), CArchiveException::badIndex},
        {"count beyond the archive", Concat({Int32(3), Entry({1, 1, 2, 2}, 0)}), CArchiveException::badIndex},
        {"huge count", Int32(0x7FFFFFFF), CArchiveException::badIndex},
        {"entry cut short", Concat({Int32(1), Int32(1), Int32(1), Int32(2)}), CArchiveException::badIndex},
        {"no count", {1, 0}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CEraseList list;
        list.AddErased({0, 0, 9, 9});
        LoadArchive in(c.bytes);
        try {
            list.Serialize(in.ar(), 0);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(c.cause, e.m_cause);
        }
        // The old entry must outlast the exception, so the count has to be checked before the list
        // is cleared.
        EXPECT_EQ("E(0,0,9,9)", Describe(list));
    }
}

TEST(EraseList, CopiesAreIndependent)
{
    CEraseList source;
    source.AddErased({0, 0, 10, 10});
    source.AddUnerased({5, 5, 15, 15});
    CEraseList copy;
    POSITION pos = source.GetHeadPosition();
    while (pos)
        copy.AddCopy(*source.GetNext(pos));
    // Emptying the source before looking at the copy shows that the copy holds its own entries and
    // does not point into the source.
    source.RemoveAllEntries();
    EXPECT_EQ("E(0,0,10,10) U(5,5,15,15)", Describe(copy));
    EXPECT_EQ("", Describe(source));
}
