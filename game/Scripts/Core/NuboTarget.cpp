/*
 * Turns a listener's target into text and decides whether it is gone, choosing by how the target
 * was made. Plain and Weak targets reuse a null-like test done once at creation, Custom ones are
 * asked for their text at each check, and an engine object is judged by its handle alone.
 */
#include "Scripts/Core/NuboTarget.h"

#include "Scripts/Tools/Expand/MyTools.h"

namespace Rindle {

std::string NuboTarget::ToString() const {
  switch (m_kind) {
    case Kind::None: return {};
    case Kind::Plain: return m_text;
    case Kind::Weak: return m_life.expired() ? std::string("null") : m_text;
    case Kind::Custom: return m_textForm ? m_textForm() : std::string("null");
    case Kind::Engine: {
      engine::Object* o = m_ref.get();
      return o ? o->ToString() : std::string("null");
    }
  }
  return {};
}

bool NuboTarget::TextIsNullLike(const std::string& text) { return ToolsByTovik::MyTools::IsNull(text); }

bool NuboTarget::IsDead() const {
  switch (m_kind) {
    case Kind::None: return true;
    case Kind::Plain: return m_textNullLike;
    case Kind::Weak: return m_textNullLike || m_life.expired();
    case Kind::Custom: return ToolsByTovik::MyTools::IsNull(ToString());
    // An engine object is gone exactly when its handle reads null; its name plays no part.
    case Kind::Engine: return !m_ref;
  }
  return true;
}

}  // namespace Rindle
