/*
 * Declares the show, close, create and dispose steps a view must implement.
 */
#pragma once

namespace Rindle::View {

class IView {
 public:
  virtual ~IView() = default;
  virtual void OnShow() = 0;
  virtual void OnClosed() = 0;
  virtual void OnCreated() = 0;
  virtual void Dispose() = 0;
};

}  // namespace Rindle::View
