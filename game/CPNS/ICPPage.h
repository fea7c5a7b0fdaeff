#pragma once
// What CPManager needs of the pages it opens (the recommendation detail page on
// "cp/recdetail" and the parents' panel on "cp/forParents"): a behaviour on the template's
// root object that can show itself. The page classes implement it.
namespace CPNS {

class ICPPage {
 public:
  virtual ~ICPPage() = default;
  virtual void Show() = 0;
};

}  // namespace CPNS
