#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace TVX {

// An ordered list that owns its items (volumes, surfaces): each item is
// destroyed when it leaves the list, and only the list adds or removes, so no
// caller can take one out without destroying it or leave it listed twice.
// Names are unique; whether an empty name is accepted is the list's choice.
// Items need a Name and a Selected flag. Iterating gives the items in order,
// the one added most recently last.
template <typename Item>
class fvkOwningList {
  using Owned = std::vector<std::unique_ptr<Item>>;

public:
  // Walks the items as plain pointers: callers use them, the list owns them.
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item*;
    using difference_type = std::ptrdiff_t;
    using pointer = Item* const*;
    using reference = Item*;

    explicit const_iterator(typename Owned::const_iterator at) : At(at) {}
    Item* operator*() const { return At->get(); }
    const_iterator& operator++() {
      ++At;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(At++); }
    bool operator==(const const_iterator& other) const { return At == other.At; }
    bool operator!=(const const_iterator& other) const { return At != other.At; }

  private:
    typename Owned::const_iterator At;
  };

  enum class EmptyName { Allowed, Refused };

  explicit fvkOwningList(EmptyName empty_name);
  ~fvkOwningList();
  fvkOwningList(const fvkOwningList&) = delete;
  fvkOwningList& operator=(const fvkOwningList&) = delete;

  // A new item made from the name and path and appended, or null, with
  // nothing made, when the list refuses the name.
  Item* Add(const std::string& name, const std::string& path);
  // Appends an item made elsewhere; a refused one is destroyed here and null
  // is returned.
  Item* Add(std::unique_ptr<Item> item);
  // Takes the item out of the list and destroys it; false when it is not
  // listed (nothing is destroyed then).
  bool Remove(Item* item);
  // Destroys every item; the list becomes empty.
  void clear();

  Item* FindByName(const std::string& name) const;
  bool Contains(const Item* item) const;
  Item* GetFirstSelected() const;
  std::vector<Item*> GetSelected() const;
  void SetAllSelected(bool selected);

  const_iterator begin() const { return const_iterator(Items.begin()); }
  const_iterator end() const { return const_iterator(Items.end()); }
  std::size_t size() const { return Items.size(); }
  bool empty() const { return Items.empty(); }
  // The item at the index; std::out_of_range past the end.
  Item* at(std::size_t index) const { return Items.at(index).get(); }
  Item* operator[](std::size_t index) const { return Items[index].get(); }
  // The item added last, or null for an empty list.
  Item* back() const { return Items.empty() ? nullptr : Items.back().get(); }

private:
  bool Accepts(const std::string& name) const;

  Owned Items;
  EmptyName EmptyNames;
};

} // namespace TVX
