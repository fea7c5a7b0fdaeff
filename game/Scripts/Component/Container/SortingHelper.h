#pragma once
// Draw orders of the objects inside a container, by one coordinate of their local position. The
// comparers put the larger coordinate first, so with Sort the object farthest back (largest z)
// gets order 0 and is drawn behind the others.
#include <vector>

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Component::Container {

class SortingByX {
 public:
  int Compare(BaseComponent* a, BaseComponent* b) const;
};

class SortOfDesk {
 public:
  int deskZ = 0;
  int Compare(BaseComponent* a, BaseComponent* b) const;
};

class SortingHelper {
 public:
  class SortingByY {
   public:
    int Compare(BaseComponent* a, BaseComponent* b) const;
  };
  class SortingByZ {
   public:
    int Compare(BaseComponent* a, BaseComponent* b) const;
  };

  static const SortingByX sortByX;
  static const SortingByY sortByY;
  static const SortingByZ sortByZ;
  static const SortOfDesk sortDesk;

  // Sort in place (larger coordinate first), then assign orders: Sort, or SortReverse when
  // isReverse. An empty list is left alone.
  static void SortByX(std::vector<BaseComponent*>& list, bool isReverse);
  static void SortByY(std::vector<BaseComponent*>& list, bool isReverse);
  static void SortByZ(std::vector<BaseComponent*>& list, bool isReverse);
  // Element i gets order i.
  static void Sort(std::vector<BaseComponent*>& list);
  // Element i gets order count - i.
  static void SortReverse(std::vector<BaseComponent*>& list);
  // Sorts by z and assigns nothing.
  static void SortDesk(std::vector<BaseComponent*>& list);
  static void SortByLine(std::vector<BaseComponent*>& list, float startX, float startY, float endX, float endY,
                         float lineArea) {}
};

}  // namespace Rindle::Component::Container
