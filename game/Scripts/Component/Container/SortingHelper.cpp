/*
 * Sorts a list of objects by one coordinate of their local position and hands out draw orders by
 * place in the list. SortByX, SortByY and SortByZ share one path: an early return on an empty
 * list, SortWith with the matching comparer, then Assign, which picks Sort or SortReverse.
 * SortDesk stops after the sort, so its caller gets a reordered list with the draw orders
 * untouched.
 */
#include "Scripts/Component/Container/SortingHelper.h"

#include <algorithm>

#include "Scripts/Component/BaseComponent.h"

namespace Rindle::Component::Container {

namespace {
// The larger value gets the negative result and so comes first: Larger(1, 3) is 1, which puts 3
// ahead of 1.
int Larger(float a, float b) {
  if (a < b) return 1;
  if (a > b) return -1;
  return 0;
}
template <class C> void SortWith(std::vector<BaseComponent*>& list, const C& comparer) {
  // The sort is stable, so objects with equal coordinates keep the order they had in the list.
  std::stable_sort(list.begin(), list.end(),
                   [&](BaseComponent* a, BaseComponent* b) { return comparer.Compare(a, b) < 0; });
}
void Assign(std::vector<BaseComponent*>& list, bool isReverse) {
  if (isReverse) {
    SortingHelper::SortReverse(list);
  } else {
    SortingHelper::Sort(list);
  }
}
}  // namespace

int SortingByX::Compare(BaseComponent* a, BaseComponent* b) const {
  return Larger(a->LocalPosition().x, b->LocalPosition().x);
}
int SortOfDesk::Compare(BaseComponent* a, BaseComponent* b) const {
  return Larger(a->LocalPosition().z, b->LocalPosition().z);
}
int SortingHelper::SortingByY::Compare(BaseComponent* a, BaseComponent* b) const {
  return Larger(a->LocalPosition().y, b->LocalPosition().y);
}
int SortingHelper::SortingByZ::Compare(BaseComponent* a, BaseComponent* b) const {
  return Larger(a->LocalPosition().z, b->LocalPosition().z);
}

const SortingByX SortingHelper::sortByX{};
const SortingHelper::SortingByY SortingHelper::sortByY{};
const SortingHelper::SortingByZ SortingHelper::sortByZ{};
const SortOfDesk SortingHelper::sortDesk{};

void SortingHelper::SortByX(std::vector<BaseComponent*>& list, bool isReverse) {
  if (list.empty()) return;
  SortWith(list, sortByX);
  Assign(list, isReverse);
}
void SortingHelper::SortByY(std::vector<BaseComponent*>& list, bool isReverse) {
  if (list.empty()) return;
  SortWith(list, sortByY);
  Assign(list, isReverse);
}
void SortingHelper::SortByZ(std::vector<BaseComponent*>& list, bool isReverse) {
  if (list.empty()) return;
  SortWith(list, sortByZ);
  Assign(list, isReverse);
}
void SortingHelper::Sort(std::vector<BaseComponent*>& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetSortingOrder(static_cast<int>(i));
}
void SortingHelper::SortReverse(std::vector<BaseComponent*>& list) {
  // Orders run from the list size down to 1, not to 0: three objects get 3, 2 and 1.
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetSortingOrder(static_cast<int>(list.size() - i));
}
void SortingHelper::SortDesk(std::vector<BaseComponent*>& list) {
  if (list.empty()) return;
  SortWith(list, sortDesk);
}

}  // namespace Rindle::Component::Container
