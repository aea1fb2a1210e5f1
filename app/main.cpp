#include "backend/Backend.h"

int main() {
  backend::Current();
  return 0;
}
