#pragma once
// A book: lies closed (sprite 0), stands on a bookshelf (sprite 1) or is held open in a hand
// (sprite 2), and takes one other book lying flat on top of it. Books are drop targets for
// other books only; a stacked book is a child of the book below (`basebook`).
#include <cstdint>
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/DragDrop.h"
#include "engine/core/Ref.h"

namespace Rindle::Component {

class BookComonent : public BaseComponent, public IDragKind, public Container::IContainer {
 public:
  engine::Ref<BookComonent> basebook;

  // Below this distance (x and y) a book dropped on another is stacked on it.
  static constexpr float STACK_DISTANCE = 0.5f;
  // A book tilted more than this (degrees) takes nothing on top.
  static constexpr float FLAT_TOLERANCE = 0.5f;

  void Init() override;
  void Sorting() override;
  void TouchDown() override;
  void TouchUp() override;

  // ---- drop target ----
  int16_t order() override { return m_order; }
  void SetOrder(int16_t value) override { m_order = value; }
  // Books keep no item table: both throw std::logic_error.
  Container::ItemTable& Items() override;
  void SetItems(Container::ItemTable items) override;
  void SortingChild() override {}
  bool CanComeIn(BaseComponent* cpt) override;
  bool IsActive() override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  engine::Bounds GetRange() override;

  // The book lying on this one, if any.
  BookComonent* TopBook() const;

 private:
  void Show(size_t index);
  int16_t m_order = 50;
};

}  // namespace Rindle::Component
