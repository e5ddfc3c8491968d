/*
 * Gives the printed book its kind and size, and paints its covers at creation.
 */
#include "game/items/PrintedBook.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "utility/ListExtension.h"

ItemType PrintedBook::Type() const { return ItemType::PrintedBook; }

engine::Vector3 PrintedBook::Size() const { return size; }

void PrintedBook::OnCreate() {
  // Drawn once before the loop so that all covers of one book match; a draw per renderer could mix
  // colours.
  const engine::Color cover = ListExtension::Random(colors);
  for (std::size_t i = 0; i < coverRenderers.size(); ++i) {
    engine::MeshRenderer* renderer = coverRenderers[i].TryGet();
    if (!renderer) {
      engine::Log::Error("PrintedBook on '" + Object().Name() + "': coverRenderers[" + std::to_string(i) + "] is " +
                         (coverRenderers[i].IsSet() ? "destroyed" : "not set") +
                         "; point it at a MeshRenderer of the book's model or remove the entry");
      continue;
    }
    renderer->SetColor(cover);
  }
}
