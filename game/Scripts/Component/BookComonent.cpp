/*
 * Lets a book be dragged between a shelf, a hand, other places and the top of another book,
 * changing its picture to suit. A touch takes the book out of its holder and raises it; the
 * release runs Sorting, which finds the container under it, picks the picture and calls that
 * container's ComeIn. A book is itself such a container, so stacking goes through its own
 * CanComeIn and ComeIn. The upper book points down through basebook, and the lower one finds it
 * among its children.
 */
#include "Scripts/Component/BookComonent.h"

#include <cmath>
#include <stdexcept>

#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

namespace {
constexpr float kTurnTime = 0.3f;
constexpr int kDragOrder = 50;
constexpr float kDrawerScale = 100.0f;
// Touch and release use this same test, so a book is turned back only if its moveEuler also made
// it turn on pick-up.
bool Tilted(float moveEuler) { return std::ceil(moveEuler) != 0.0f; }
float SignedZ(engine::Transform* t) {
  float z = std::fmod(t->eulerAngles().z, 360.0f);
  // Brings the angle into -180 to 180, so 350 becomes -10 and counts as nearly flat in CanComeIn.
  if (z > 180) z -= 360;
  if (z < -180) z += 360;
  return z;
}
BaseComponent* ParentObject(BaseComponent* self) {
  // Goes by the scene hierarchy, not by the stored parent link.
  engine::Transform* p = self->transform()->parent();
  return p ? p->gameObject()->GetComponent<BaseComponent>() : nullptr;
}
}  // namespace

BookComonent* BookComonent::TopBook() const {
  // A destroyed child gives a null pointer here, which the cast passes over.
  for (const auto& ref : children)
    if (auto* book = dynamic_cast<BookComonent*>(ref.get())) return book;
  return nullptr;
}

void BookComonent::Show(size_t index) {
  // A call before the sprites have arrived, or for a picture this book lacks, leaves the current
  // one in place.
  if (index >= sprites.size()) return;
  OtherExpand::SetSprite(Renderer(), sprites[index], [this] { FitBox(); });
}

void BookComonent::Init() {
  // Added before the base Init, which may raise the event at once. The base load shows picture 0;
  // a book starting in a hand changes to picture 2 here, unless it carries another book.
  loadedCompleted.AddListener(NuboAction<>(this, "BookComonent.Loaded", [this] {
    if (!engine::Application::isPlaying()) return;
    BaseComponent* p = ParentObject(this);
    if (p && p->data->instanceId.find("Hand") != std::string::npos && !TopBook()) Show(2);
  }));
  BaseComponent::Init();
  DragDrop::Install();
  if (engine::Transform* p = transform()->parent())
    basebook = engine::Ref<BookComonent>(p->gameObject()->GetComponent<BookComonent>());
}

void BookComonent::TouchDown() {
  if (!data->canDrag) return;
  Show(0);
  if (BaseComponent* holder = container())
    if (auto* box = dynamic_cast<Container::IContainer*>(holder)) box->ComeOut(data->instanceId);
  // The book below finds the one leaving through its children, so it is told before the parent is
  // cleared.
  if (BookComonent* below = basebook.get()) below->ComeOut(data->instanceId);
  DragDrop::SetParent(*this, nullptr);
  if (!data->onScroll) _scaleTween.Kill();
  _moveTween.Kill();
  // Read before the order is raised to 50 for the drag; TouchUp puts it back.
  lastOrder = SortingOrder();
  if (Tilted(moveEuler)) SetRotateTween(engine::DORotate(transform(), {0, 0, moveEuler}, kTurnTime));
  lastContainers.clear();
  SetSortingOrder(kDragOrder);
}

void BookComonent::TouchUp() {
  if (data->canDrag) {
    if (!data->onScroll) {
      Sorting();
      // Tested again because Sorting may have put the book into the drawer. There it takes scale
      // 100 at once; elsewhere it eases back to 1.
      if (data->onScroll) {
        SetScale(kDrawerScale);
      } else {
        SetScaleTween(engine::DOScale(transform(), 1.0f, kTurnTime));
      }
    }
    if (Tilted(moveEuler)) SetRotateTween(engine::DORotate(transform(), {0, 0, 0}, kTurnTime));
  }
  // Comes after Sorting, so the order from before the drag overrides one set while the book was
  // being placed.
  SetSortingOrder(lastOrder);
}

void BookComonent::Sorting() {
  if (!data->canDrag) return;
  Container::IContainer* target = Container::ContainerInfo::GetContainer(this);
  // With no container under it the book stays where it was released, with no parent.
  if (!target) return;
  auto* holder = dynamic_cast<BaseComponent*>(target);
  const std::string holderName = holder ? holder->data->name : std::string();
  if (holderName.find("书架") != std::string::npos) {
    // A book that carries another keeps its picture and angle on the shelf.
    if (!TopBook()) {
      // Stopped first, or the pick-up turn would go on tilting the book after it is set upright.
      _rotateTween.Kill();
      transform()->SetEulerAngles({0, 0, 0});
      NuboConsole::Log("AAAA书架");
      Show(1);
    }
  } else if (holderName.find("Hand") != std::string::npos) {
    if (!TopBook()) Show(2);
  } else {
    // The tilt is set aside during the picture change and then restored, so the turn back in
    // TouchUp starts from the angle the player sees.
    const engine::Vector3 turn = transform()->eulerAngles();
    transform()->SetEulerAngles({0, 0, 0});
    if (!sprites.empty() && Renderer() && Renderer()->sprite() != sprites[0]) Show(0);
    transform()->SetEulerAngles(turn);
  }
  target->ComeIn(this);
}

// ---- drop target ------------------------------------------------------------------------------

Container::ItemTable& BookComonent::Items() { throw std::logic_error("BookComonent.Items is not implemented"); }
void BookComonent::SetItems(Container::ItemTable) { throw std::logic_error("BookComonent.Items is not implemented"); }

bool BookComonent::IsActive() { return gameObject()->activeInHierarchy(); }

engine::Bounds BookComonent::GetRange() {
  if (auto* r = Renderer()) return r->bounds();
  return engine::Bounds(transform()->position(), {0, 0, 0});
}

bool BookComonent::CanComeIn(BaseComponent* cpt) {
  // Only a book lying nearly flat, and not standing on a shelf, can carry another.
  if (std::fabs(SignedZ(transform())) > FLAT_TOLERANCE) return false;
  if (BaseComponent* p = ParentObject(this); p && p->data->name.find("书架") != std::string::npos) return false;
  if (!cpt || cpt == this || cpt->data->componetType != Model::ComponentType::Book) return false;
  const engine::Vector3 a = transform()->position(), b = cpt->transform()->position();
  // Distance is taken in x and y alone, since z serves as depth. A book exactly STACK_DISTANCE
  // away is refused.
  if (std::hypot(a.x - b.x, a.y - b.y) >= STACK_DISTANCE) return false;
  // One book carries at most one other, so a pile grows only at its top.
  if (TopBook()) return false;
  // Not onto a book that lies on the one dropped.
  for (engine::Transform* t = transform()->parent(); t; t = t->parent())
    if (t == cpt->transform()) return false;
  return true;
}

void BookComonent::ComeIn(BaseComponent* cpt) {
  auto* book = dynamic_cast<BookComonent*>(cpt);
  if (!book) return;
  DragDrop::SetParent(*book, this);
  auto& services = ObjectServices::Get();
  // If the pile is held, the new book's record must move to the holder as well; a head is looked
  // for only when there is no hand.
  if (BaseComponent* hand = services.FindHand(book)) {
    DragDrop::DataMoveToHand(*book, hand);
  } else if (BaseComponent* head = services.FindHead(book)) {
    DragDrop::DataMoveToHead(*book, head);
  }
  // Set after the parent change, so the 0.2 offset is measured from the book below.
  book->transform()->SetLocalPosition({0, 0.2f, 0});
  book->basebook = engine::Ref<BookComonent>(this);
}

void BookComonent::ComeOut(const std::string& instanceId) {
  NuboConsole::Log(instanceId + "ComeOut!");
  BookComonent* top = TopBook();
  if (!top) return;
  Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel();
  // A record absent from the room's tables, as after a move to a hand, is returned to the room
  // before the book is detached.
  if (room && !room->allJObjectDatas.ContainsKey(instanceId)) DragDrop::DataToScene(*top, top);
  DragDrop::SetParent(*top, nullptr);
  top->basebook = {};
}

}  // namespace Rindle::Component
