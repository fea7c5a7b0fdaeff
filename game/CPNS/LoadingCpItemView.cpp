#include "CPNS/LoadingCpItemView.h"

#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"

namespace Vessa::CPNS {

void LoadingCpItemView::VisitFields(engine::FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("btn", btn);
}

void LoadingCpItemView::SetData(std::shared_ptr<LoadingCPDataItem> source) {
  if (dataSource) dataSource->OnIconReady.RemoveOwner(this);
  dataSource = std::move(source);
  if (!dataSource) return;
  // A tile waits hidden until it has an app to show, so that a screen without promotion
  // (no server, or a short list) shows no empty tiles.
  gameObject()->SetActive(true);
  link = dataSource->link;
  if (dataSource->icon) {
    OnIconLoaded(dataSource.get(), dataSource->icon);
  } else {
    dataSource->OnIconReady.Add(this, "OnIconLoaded",
                                [this](LoadingCPDataItem* sender, std::shared_ptr<engine::Sprite> sprite) {
                                  OnIconLoaded(sender, std::move(sprite));
                                });
  }
}

void LoadingCpItemView::OnIconLoaded(LoadingCPDataItem*, std::shared_ptr<engine::Sprite>) {
  if (!dataSource) return;
  if (icon) icon->SetSprite(dataSource->icon);
  dataSource->OnIconReady.RemoveOwner(this);
}

void LoadingCpItemView::Start() {
  if (!btn) return;
  engine::Ref<LoadingCpItemView> self = this;
  btn->onClick.AddListener([self] {
    if (self) ::CPNS::CPServices::OpenPromoLink(self->link);
  });
}

void LoadingCpItemView::OnDestroy() {
  if (dataSource) dataSource->OnIconReady.RemoveOwner(this);
}

}  // namespace Vessa::CPNS
