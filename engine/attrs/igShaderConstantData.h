// Named constant values handed to programmable shaders: a vector, an integer
// vector, a boolean, a matrix, or lists of those. This platform has no
// programmable shaders: applying a constant does nothing, and the classes
// only load, save, copy and release.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"
#include "engine/math/igVecIntegers.h"

namespace Gap::Core {
class igIntList;
}  // namespace Gap::Core

namespace Gap::Math {
class igMatrix44fList;
class igVec4fList;
}  // namespace Gap::Math

namespace Gap::Gfx {
class igVisualContext;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

// One constant; its `_name` is the constant's name in the shader.
class igShaderConstantData : public Core::igNamedObject {
  IG_DECLARE_META(igShaderConstantData)

 public:
  // The reference count's release, beside the context one below.
  using Core::igObject::release;

  // --- Virtual operations after igObject's ----------------------------------
  // Hands the value to the context's shader; nothing on this platform.
  virtual void apply(Gfx::igVisualContext* context) = 0;
  // Gives back the context's handle of the constant.
  virtual void release(Gfx::igVisualContext* context) = 0;

  // Disabled constants are skipped by the parameters attribute's apply.
  bool _enabled;
  // The context's handle for the constant; -1 when none.
  int _handle;
};

// The single-value constants: release forgets the handle.
class igShaderConstantVector : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantVector)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  Math::igVec4f _data;
};

class igShaderConstantInteger : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantInteger)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  Math::igVec4i _data;
};

class igShaderConstantBool : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantBool)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  int _data;
};

class igShaderConstantMatrix : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantMatrix)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;
  // A new constant holds the identity; one read from a file keeps its data.
  void userInitialize(bool fromFile) override;

  alignas(16) Math::igMatrix44f _data;
};

// The list constants: release does nothing.
class igShaderConstantBoolList : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantBoolList)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  Core::igIntList* _data;
};

class igShaderConstantVectorList : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantVectorList)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  Math::igVec4fList* _data;
};

class igShaderConstantMatrixList : public igShaderConstantData {
  IG_DECLARE_META(igShaderConstantMatrixList)

 public:
  using igShaderConstantData::release;
  void apply(Gfx::igVisualContext* context) override;
  void release(Gfx::igVisualContext* context) override;

  Math::igMatrix44fList* _data;
};

// Constants, counted: the constants of one shader unit. Its own `_data`
// names igShaderConstantData as the element class.
class igShaderConstantDataList : public Core::igObjectList {
  IG_DECLARE_META(igShaderConstantDataList)

 public:
  Core::igMetaObject* getElementMeta() override;
  igShaderConstantData* get(int index) const { return static_cast<igShaderConstantData*>(igObjectList::get(index)); }
};

// Constant lists, counted: one per shader unit. Its own `_data` names
// igShaderConstantDataList as the element class.
class igShaderConstantDataListList : public Core::igObjectList {
  IG_DECLARE_META(igShaderConstantDataListList)

 public:
  Core::igMetaObject* getElementMeta() override;
  igShaderConstantDataList* get(int index) const {
    return static_cast<igShaderConstantDataList*>(igObjectList::get(index));
  }
};

}  // namespace Gap::Attrs
