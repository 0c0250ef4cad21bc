// Base of the optional features that a context creates on request by class
// name. The owning context calls the three hooks with itself.
#pragma once

#include "engine/core/object/igContext.h"

namespace Gap::Core {

class igContextExt : public igContext {
  IG_DECLARE_META(igContextExt)

 public:
  // --- Virtual operations after igContext's ------------------------------
  // False makes the context drop the new extension.
  virtual int canAttach(igContext* context);
  // Platform extensions keep the context in a member of their own.
  virtual void attach(igContext* context);
  virtual void notify(igContext* context);
};

static_assert(sizeof(igContextExt) == sizeof(igContext), "no field of its own");

}  // namespace Gap::Core
