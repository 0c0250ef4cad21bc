// What the render layers' character pass needs of a registered singer: its
// visibility, the actors of its body and head, and its eye aim. A singer
// registers itself while its eyes follow a target.
#pragma once

namespace Gap::Sg {
class igActor;
}  // namespace Gap::Sg

namespace stage {

class IPassSinger {
 public:
  // The character's visibility byte.
  virtual bool IsPassVisible() const = 0;
  // Null when the singer has no such character loaded.
  virtual Gap::Sg::igActor* GetBodyActor() const = 0;
  virtual Gap::Sg::igActor* GetHeadActor() const = 0;
  // Aims the eyes from this frame's bone matrices.
  virtual void UpdateEyeLook(float frameTime) = 0;

 protected:
  ~IPassSinger() = default;
};

}  // namespace stage
