// Base of the descriptors whose value is one 4-byte pointer or a fixed row of
// them (raw pointers, object references, memory blocks, pooled strings).
// In object records each pointer is stored as the index of its target in the
// file's directory, or -1.
#pragma once

#include "engine/core/object/igMetaField.h"

namespace Gap::Core {

class igRefMetaField : public igMetaField {
  IG_DECLARE_BOOTSTRAP_META(igRefMetaField)

 public:
  igRefMetaField() = default;
  explicit igRefMetaField(PoolAware tag) : igMetaField(tag) {}
  igRefMetaField(const igRefMetaField& source) = default;

  // The type of plain reference fields: the raw reference's type instance
  // once the Core has started (the class, abstract, makes none of its own).
  igMetaField* getTypeInstance() override;

  unsigned short getSize() override;
  int getAlignment() override;
  void constructField(void* object) override;
  void releaseField(void* object) override;
  // "<prefix><name> = <pointer>".
  void printField(void* object, int depth, const char* prefix) override;
  // The difference of the two pointers as signed integers.
  int differs(void* a, void* b) override;
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;
  // Reverses each 4-byte word of `count` values.
  void endianSwap(void* memory, int count) override;
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
  // "<prefix padded to width>{ Reference[ <index> ]" per element ("{{ " leads
  // a row of two or more); a width of -1 is the prefix's length plus 5.
  igStringRef toStringList(void* memory, int count, igDirectory* context, const char* prefix = nullptr,
                           int width = -1) override;
  // Reads "{ ... [ <index>" per element; indices outside the directory give
  // null. 0 when an element lacks its "{" or "[" (all later ones are null).
  int fromStringList(const char* text, void* memory, int count, igDirectory* context) override;
  bool skipResetOnCreate() override;

  // --- Virtual operations 60-61 ----------------------------------------
  // Serve block copies of the clone machinery: a reference that points out
  // of a copied block gains (loses) the count the copy holds.
  virtual void retainReference(void* object);
  virtual void releaseReference(void* object);

  // Just after the next `c` of the text; null when a NUL or 0xFF byte comes
  // first.
  static const char* skipPast(const char* text, char c);

  // The shared type instance; registers the class when it has none (null
  // until the Core start-up sets it).
  static igRefMetaField* getClassTypeInstance();
  static igRefMetaField* _typeInstance;

  // Reflected fields, after igMetaField's.
  // Create the referenced thing with the holder (and skip its reset then).
  bool _construct = false;
  // Drop the referenced thing when the holder is destroyed.
  bool _destruct = false;

 protected:
  // Directory indices of `count` consecutive pointers; answers 4 * count.
  int writeReferences(void* memory, void* buffer, igDirectory* directory, bool swap, int count);
  // Pointers from `count` consecutive indices; only entries of the wanted
  // kind (igDirEntry::RefType) are taken, others give null. Answers 4 * count.
  int readReferences(void* memory, const void* buffer, igDirectory* directory, bool swap, int count, int wantedType);
  static void* pointerAt(const void* memory, int index);
  // The size of a row of `num` pointers: 4 × `num`, or 0 when that does not
  // fit a field size (16 bits) or `num` is not positive, so that such a
  // descriptor touches no memory.
  static unsigned short referenceRowSize(int num);
  static void setPointerAt(void* memory, int index, const void* pointer);
};

static_assert(sizeof(igRefMetaField) == 52, "igMetaField and two flags");

}  // namespace Gap::Core
