/*
 * Holds each item in a unique_ptr and hands out plain pointers, which stay valid while the vector
 * grows and until the item leaves the list. Both ways of adding pass through Accepts, which
 * searches the names in order, so a clash is caught before anything is stored. Items that leave
 * are first taken out of the vector and then destroyed.
 */
#pragma once

// The members of fvkOwningList, compiled once for each item type by the
// source file of the list that instantiates it.
#include "fvkOwningList.h"

#include <algorithm>
#include <iterator>

namespace TVX {

template <typename Item>
fvkOwningList<Item>::fvkOwningList(EmptyName empty_name) : EmptyNames(empty_name) {}

template <typename Item>
fvkOwningList<Item>::~fvkOwningList() {
  clear();
}

// Allowing empty names does not exempt them from being unique: with one unnamed item listed, a
// second is refused.
template <typename Item>
bool fvkOwningList<Item>::Accepts(const std::string& name) const {
  if (name.empty() && EmptyNames == EmptyName::Refused)
    return false;
  return FindByName(name) == nullptr;
}

template <typename Item>
Item* fvkOwningList<Item>::Add(const std::string& name, const std::string& path) {
  if (!Accepts(name))
    return nullptr;
  // The overload checks again, this time with the Name the constructor gave the item.
  return Add(std::make_unique<Item>(name, path));
}

template <typename Item>
Item* fvkOwningList<Item>::Add(std::unique_ptr<Item> item) {
  if (!item || !Accepts(item->Name))
    return nullptr;
  Items.push_back(std::move(item));
  return Items.back().get();
}

template <typename Item>
bool fvkOwningList<Item>::Remove(Item* item) {
  auto found = std::find_if(Items.begin(), Items.end(),
                            [item](const std::unique_ptr<Item>& listed) { return listed.get() == item; });
  if (found == Items.end())
    return false;
  // Out of the list before it is destroyed, as in clear().
  std::unique_ptr<Item> removed = std::move(*found);
  // Erases the slot that the move left null; the item itself dies with removed, at the return.
  Items.erase(found);
  return true;
}

template <typename Item>
void fvkOwningList<Item>::clear() {
  // Emptied first: an item's destructor that looks at the list finds none.
  Owned items;
  items.swap(Items);
  items.clear();
}

template <typename Item>
Item* fvkOwningList<Item>::FindByName(const std::string& name) const {
  for (Item* item : *this)
    if (item->Name == name)
      return item;
  return nullptr;
}

template <typename Item>
bool fvkOwningList<Item>::Contains(const Item* item) const {
  // Compares addresses only and reads nothing from the item.
  return std::find(begin(), end(), item) != end();
}

template <typename Item>
Item* fvkOwningList<Item>::GetFirstSelected() const {
  for (Item* item : *this)
    if (item->Selected)
      return item;
  return nullptr;
}

template <typename Item>
std::vector<Item*> fvkOwningList<Item>::GetSelected() const {
  std::vector<Item*> selected;
  std::copy_if(begin(), end(), std::back_inserter(selected),
               [](const Item* item) { return item->Selected; });
  return selected;
}

template <typename Item>
void fvkOwningList<Item>::SetAllSelected(bool selected) {
  for (Item* item : *this)
    item->Selected = selected;
}

} // namespace TVX
