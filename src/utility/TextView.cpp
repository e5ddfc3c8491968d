/*
 * Defines the event swap of the adapter template, refusing null before anything is replaced.
 */
#include "utility/TextView.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"

namespace Vellicor::detail {

template <class Interface>
void TextAdapter<Interface>::onValueChanged(std::shared_ptr<TextChangeEvent> ev) {
  if (!ev) {
    const std::string where = IsDestroyed() ? std::string("a destroyed object") : "'" + Object().Name() + "'";
    throw engine::ArgumentError(TypeName() + " on " + where +
                                ": onValueChanged was given no event; pass an event object (a new "
                                "TextChangeEvent drops every listener)");
  }
  _ev = std::move(ev);
}

// The header declares these instantiations extern, so they must be defined here, after the member
// body, or other files would not link.
template class TextAdapter<ITextView>;
template class TextAdapter<ITextPresentation>;

}  // namespace Vellicor::detail
