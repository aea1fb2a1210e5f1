// Choosing the font engine.
#include "gdi/FontEngine.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>

#include "backend/Backend.h"
#include "gdi/BuiltinEngine.h"

namespace gdi {

namespace {

// The mutex guards the other fields. `current` points into `all`, which grows but never shrinks,
// so the pointer and the references handed out by CurrentEngine stay valid.
struct EngineState {
  std::mutex mutex;
  FontEngine* current = nullptr;
  // Engines are kept for good: faces realised by an earlier engine may still be drawn.
  std::vector<std::unique_ptr<FontEngine>> all;
  int generation = 0;
};

EngineState& State() {
  // Never deleted, so fonts drawn while static objects are being destroyed at exit still find
  // their engine.
  static EngineState* state = new EngineState;
  return *state;
}

// Answers the engine of this kind, making it on first request. The caller must hold s.mutex. When
// FreeType cannot start, the built-in engine is answered instead, reused if there is one already.
FontEngine* Make(FontEngineKind kind, EngineState& s) {
  for (auto& e : s.all)
    if (e->Kind() == kind) return e.get();
  std::unique_ptr<FontEngine> e = kind == FontEngineKind::FreeType ? CreateFreeTypeEngine() : nullptr;
  if (!e) {
    for (auto& have : s.all)
      if (have->Kind() == FontEngineKind::Builtin) return have.get();
    e = CreateBuiltinEngine();
  }
  s.all.push_back(std::move(e));
  return s.all.back().get();
}

FontEngineKind DefaultKind() {
  if (const char* env = std::getenv("PLATFORM_FONTS")) {
    if (std::strcmp(env, "builtin") == 0) return FontEngineKind::Builtin;
    if (std::strcmp(env, "freetype") == 0) return FontEngineKind::FreeType;
  }
  if (backend::HasCurrent() && std::strcmp(backend::Current().Name(), "headless") == 0)
    return FontEngineKind::Builtin;
  return FontEngineKind::FreeType;
}

}  // namespace

void SetFontEngine(FontEngineKind kind) {
  EngineState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  FontEngine* e = Make(kind, s);
  // Compares engines, not kinds: if FreeType was asked for but fell back to the built-in engine in
  // use, the generation stays put and no font is reopened.
  if (e != s.current) {
    s.current = e;
    ++s.generation;
  }
}

FontEngine& CurrentEngine() {
  EngineState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.current) {
    s.current = Make(DefaultKind(), s);
    ++s.generation;
  }
  return *s.current;
}

FontEngineKind CurrentFontEngine() { return CurrentEngine().Kind(); }

int FontEngineGeneration() {
  // Picks the default engine first if none is set, so the first answer is already 1. It must run
  // before the lock below, since CurrentEngine takes the same non-recursive mutex.
  CurrentEngine();
  EngineState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.generation;
}

bool IsSystemFace(const LOGFONTA& lf) {
  return strnlen(lf.lfFaceName, LF_FACESIZE) == 6 && strncasecmp(lf.lfFaceName, "System", 6) == 0;
}

LONG RealisedHeight(const LOGFONTA& lf) {
  if (lf.lfHeight != 0) return lf.lfHeight;
  return IsSystemFace(lf) ? kSystemFontCell : -12;
}

int RequestedHeight(const LOGFONTA& lf) {
  LONG h = RealisedHeight(lf);
  return static_cast<int>(h < 0 ? -h : h);
}

std::unique_ptr<FontEngine> CreateBuiltinEngine() { return std::make_unique<BuiltinEngine>(); }

}  // namespace gdi
