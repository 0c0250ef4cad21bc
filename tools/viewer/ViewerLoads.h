// The viewers' staged loads: a table of steps polled in order, one poll a
// frame, so that the pool's and the managers' staged loads wait for each
// other and one runs at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace viewer {

enum class Poll { kBusy, kDone, kFailed };

inline Poll Finished(bool loaded) { return loaded ? Poll::kDone : Poll::kFailed; }

struct LoadStep {
  const char* what;
  Poll (*poll)();
};

// Polls step `next` of `loads` once and moves past it when it is done or
// failed (a failure is reported on the error output; the viewer goes on
// without that content). True, polling nothing, once every step is past.
template <size_t N>
bool PollLoads(const LoadStep (&loads)[N], int32_t& next) {
  if (next >= static_cast<int32_t>(N)) return true;
  const Poll poll = loads[next].poll();
  if (poll == Poll::kFailed) std::fprintf(stderr, "stage_viewer: %s did not load\n", loads[next].what);
  if (poll != Poll::kBusy) ++next;
  return false;
}

}  // namespace viewer
