// A room task for tests: it writes each call into a shared log ("init A",
// "update A", "exit A", "delete A"), answers Init 0 for a number of calls,
// and runs an optional action in its Update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/room/core/IVRTask.h"

namespace room_test {

class ProbeTask : public LumisongRoom::IVRTask {
 public:
  using Log = std::vector<std::string>;
  ProbeTask(Log& log, std::string name, int16_t priority, int16_t id, bool deleteFlag, int32_t notReadyCalls = 0)
      : IVRTask(priority, id, deleteFlag), log(log), name(std::move(name)), notReady(notReadyCalls) {}
  ~ProbeTask() override { log.push_back("delete " + name); }

  int32_t Init() override {
    log.push_back("init " + name);
    if (notReady > 0) {
      --notReady;
      return 0;
    }
    return 1;
  }
  void Exit() override { log.push_back("exit " + name); }
  int32_t Update() override {
    log.push_back("update " + name);
    if (onUpdate) onUpdate(*this);
    return 1;
  }
  int32_t StoreState() override {
    log.push_back("store " + name);
    return 0;
  }

  Log& log;
  std::string name;
  int32_t notReady;
  std::function<void(ProbeTask&)> onUpdate;
};

}  // namespace room_test
