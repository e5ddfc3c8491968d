#pragma once
// The one error a scene file can cause. Its message names the file, the object (by id, or by its
// place in the file when it has none), the component and the field, and says what was expected:
//   shop.json: object "pile" component ProductZone field "productionSec": expected a number, got a string
#include <stdexcept>

namespace engine {

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace engine
