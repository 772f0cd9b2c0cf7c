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
  return Add(std::make_unique<Item>(name, path));
}

template <typename Item>
Item* fvkOwningList<Item>::Add(std::unique_ptr<Item> item) {
  if (!item || !Accepts(item->Name))
    return nullptr;
  Items.push_back(item.get());
  return item.release();
}

template <typename Item>
bool fvkOwningList<Item>::Remove(Item* item) {
  auto found = std::find(Items.begin(), Items.end(), item);
  if (found == Items.end())
    return false;
  Items.erase(found);
  delete item;
  return true;
}

template <typename Item>
void fvkOwningList<Item>::clear() {
  // Emptied first: an item's destructor that looks at the list finds none.
  std::vector<Item*> items;
  items.swap(Items);
  for (Item* item : items)
    delete item;
}

template <typename Item>
Item* fvkOwningList<Item>::FindByName(const std::string& name) const {
  for (Item* item : Items)
    if (item->Name == name)
      return item;
  return nullptr;
}

template <typename Item>
bool fvkOwningList<Item>::Contains(const Item* item) const {
  return std::find(Items.begin(), Items.end(), item) != Items.end();
}

template <typename Item>
Item* fvkOwningList<Item>::GetFirstSelected() const {
  for (Item* item : Items)
    if (item->Selected)
      return item;
  return nullptr;
}

template <typename Item>
std::vector<Item*> fvkOwningList<Item>::GetSelected() const {
  std::vector<Item*> selected;
  std::copy_if(Items.begin(), Items.end(), std::back_inserter(selected),
               [](const Item* item) { return item->Selected; });
  return selected;
}

template <typename Item>
void fvkOwningList<Item>::SetAllSelected(bool selected) {
  for (Item* item : Items)
    item->Selected = selected;
}

} // namespace TVX
