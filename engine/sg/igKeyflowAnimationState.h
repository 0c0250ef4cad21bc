// The animation state that decodes Keyflow streams: it borrows a decoding
// context from the shared context pool while it plays. While Keyflow
// decoding is on, creating an igAnimationState through its meta object
// yields one of these, and one is written to files as an igAnimationState.
#pragma once

#include "engine/sg/igAnimationState.h"
#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igKeyflowContextPool.h"

namespace Gap::Core {
class igSemaphore;
}  // namespace Gap::Core

namespace Gap::Sg {

class igKeyflowAnimationState : public igAnimationState {
  IG_DECLARE_META(igKeyflowAnimationState)

 public:
  // Registers the clean-up (Keyflow off, lock dropped) with the Core.
  static void setupClass();
  // Once the class is registered: Keyflow on, then the pool lock when the
  // setting "lockKeyflowPool" of section "SG" is true.
  static void initializeClass();
  static void releaseClass();

  // Switches Keyflow decoding; nothing when it is already so. Either way the
  // combiner's pooled states are released first. On: igAnimationState's
  // meta object creates this class and this class's is written as
  // igAnimationState (the previous proxies are kept), and the shared context
  // pool is made. Off: the kept proxies come back and the pool is dropped.
  static void setKeyflowEnabled(bool on);
  static bool isKeyflowEnabled();
  // The shared context pool while Keyflow decoding is on, else null.
  static igKeyflowContextPool* getContextPool();
  // Replaces the shared context pool (null drops it); states keep the pool
  // they took their contexts from until they give them back.
  static void setContextPool(igKeyflowContextPool* pool);
  // The pool lock; null unless "lockKeyflowPool" was set.
  static Core::igSemaphore* getPoolLock();
  // The context the Keyflow sources decode into: the state's between
  // beginEvaluation and endEvaluation, else null.
  static void* getCurrentContext();

  // --- The state hooks -----------------------------------------------------
  // When the clip has a track driven by a Keyflow stream: borrows a context
  // from the shared pool for the stream's track count and binds it to the
  // first such track's stream. A refused stream gets no context.
  void prepare() override;
  // Gives the context back to the pool it came from, with that count.
  void unprepare() override;
  // Make the state's context the current one, and clear it again (holding
  // the pool lock in between).
  void beginEvaluation() override;
  void endEvaluation() override;

  // A state read while Keyflow decoding is on prepares itself.
  void userResolve() override;
  // A state let go of gives its context back.
  void userDestruct() override;

  // Reflected fields, after igAnimationState's.
  void* _context;
  bool _fastCacheDecodingState;
  // The pool `_context` came from, held while the context is.
  igKeyflowContextPool* _contextPool;

 private:
  igKeyflowAnimationSource* findStreamSource() const;
  void returnContext();
};

}  // namespace Gap::Sg
