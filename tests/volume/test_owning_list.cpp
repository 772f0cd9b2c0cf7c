// The owning list under the volume and surface lists: every item it refuses,
// removes or clears is destroyed exactly once, and nothing else is.
#include "fvkOwningList.hxx"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace TVX;

namespace {

// `alive` is the number of items that exist now. Only this constructor raises it, so the tests
// make items through it and do not copy them.
struct CountedItem {
  CountedItem(const std::string& name, const std::string& path) : Name(name), Path(path) {
    ++alive;
  }
  ~CountedItem() { --alive; }
  std::string Name;
  std::string Path;
  bool Selected = true;
  static int alive;
};
int CountedItem::alive = 0;

using CountedList = fvkOwningList<CountedItem>;

} // namespace

namespace TVX {
// Compiles all members of the list for CountedItem, also those no test calls.
template class fvkOwningList<CountedItem>;
}

TEST(FvkOwningList, DestroysWhatItRefusesRemovesAndClears) {
  {
    // The list lives in an inner block, so that its destructor has run when the last line counts
    // the items.
    CountedList list(CountedList::EmptyName::Refused);
    CountedItem* ct = list.Add("CT", "/a");
    CountedItem* mr = list.Add(std::make_unique<CountedItem>("MR", "/b"));
    ASSERT_NE(ct, nullptr);
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(CountedItem::alive, 2);

    EXPECT_EQ(list.Add("CT", "/c"), nullptr);
    EXPECT_EQ(CountedItem::alive, 2) << "a refused name makes nothing";
    EXPECT_EQ(list.Add(std::make_unique<CountedItem>("MR", "/d")), nullptr);
    EXPECT_EQ(list.Add(std::make_unique<CountedItem>("", "/e")), nullptr);
    EXPECT_EQ(list.Add(nullptr), nullptr);
    EXPECT_EQ(CountedItem::alive, 2) << "a refused item is destroyed";
    EXPECT_EQ(list.FindByName("MR")->Path, "/b");

    // From here the count includes this item on the stack: 3, then 2 once `ct` is removed, and 1
    // after clear().
    CountedItem outsider("US", "/f");
    EXPECT_FALSE(list.Remove(&outsider)) << "an item it does not own stays alive";
    EXPECT_FALSE(list.Contains(&outsider));
    EXPECT_TRUE(list.Remove(ct));
    EXPECT_EQ(CountedItem::alive, 2); // MR and the outsider
    EXPECT_FALSE(list.Contains(ct));
    EXPECT_EQ(list.at(0), mr);
    EXPECT_THROW(list.at(1), std::out_of_range);

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.back(), nullptr);
    EXPECT_EQ(CountedItem::alive, 1);
    // These two stay in the list for its destructor to deal with.
    list.Add("PET", "/g");
    list.Add("SPECT", "/h");
  }
  EXPECT_EQ(CountedItem::alive, 0) << "the list destroys what it still holds";
}

TEST(FvkOwningList, EmptyNamesAreTheListsChoiceAndSelectionIsPerItem) {
  // The choice concerns empty names alone; names stay unique, so a second empty one is refused
  // like any duplicate.
  CountedList allowing(CountedList::EmptyName::Allowed);
  ASSERT_NE(allowing.Add("", "/a"), nullptr);
  EXPECT_EQ(allowing.Add("", "/b"), nullptr) << "one empty name at most";

  CountedList list(CountedList::EmptyName::Refused);
  CountedItem* a = list.Add("a", "");
  list.Add("b", "");
  CountedItem* c = list.Add("c", "");
  // Items start selected, so the selection is cleared before it is built up.
  list.SetAllSelected(false);
  EXPECT_EQ(list.GetFirstSelected(), nullptr);
  EXPECT_TRUE(list.GetSelected().empty());
  // `c` is selected before `a`, yet both results below follow the order of the list.
  c->Selected = true;
  a->Selected = true;
  EXPECT_EQ(list.GetFirstSelected(), a);
  EXPECT_EQ(list.GetSelected(), (std::vector<CountedItem*>{a, c}));
  std::string order;
  for (CountedItem* item : list)
    order += item->Name;
  EXPECT_EQ(order, "abc");
}
