#include "backend/Backend.h"

namespace backend {

std::unique_ptr<Backend> CreateX11(std::string* error) {
  if (error) *error = "the x11 backend is not part of this build yet";
  return nullptr;
}

}  // namespace backend
