// Values that are small records: a compound descriptor holds a list of
// sub-field descriptors and carries every field operation over to them one
// by one. Sub-field offsets are measured from the holder's start, so the
// concrete kinds (which build their lists with offsets from 0) describe the
// element of a data list or memory block, which is its own holder; their
// shared type instances are what such lists name as element type.
#pragma once

#include <iterator>

#include "engine/core/object/igMetaField.h"

namespace Gap::Core {

class igMetaFieldList;

class igCompoundMetaField : public igMetaField {
  IG_DECLARE_META(igCompoundMetaField)

 public:
  // One sub-field of a concrete kind: its class, name and offset.
  struct SubField {
    igMetaFieldCreator create;
    const char* name;
    int offset;
  };

  unsigned short getSize() override;
  // The record's size (`_size`): the stride of a list of records.
  unsigned short getElementSize() override;
  // The largest of the sub-fields'; 0 without sub-fields.
  int getAlignment() override;
  void resetFromDefault(void* object) override;
  void resetFromDefaultBits(void* object) override;
  void initializeField(void* object) override;
  void destructField(void* object) override;
  void constructField(void* object) override;
  void releaseField(void* object) override;
  // Each sub-field by the same operation, whatever its own copy policy;
  // only the shallow copy copies the record's bytes as a whole.
  void copyDeep(void* destination, void* source) override;
  void copyBits(void* destination, void* source) override;
  void copyReset(void* destination, void* source) override;
  void copyNothing(void* destination, void* source) override;
  void printField(void* object, int depth, const char* prefix) override;
  void traverseReferences(void* object, igObject::FieldCallback callback, void* userData) override;
  // The sum of the sub-fields' results.
  int collectReferences(void* object, igDirectory* directory) override;
  // -1 when any sub-field differs, else 0.
  int differs(void* a, void* b) override;
  bool isAlikeExactly(void* a, void* b) override;
  bool isAlikeDeep(void* a, void* b) override;
  bool isAlikeShallow(void* a, void* b) override;
  bool isAlikeAlways(void* a, void* b) override;
  // The sum of the sub-fields' file sizes.
  int getFileSize(void* object) override;
  // The persistent sub-values packed one after the other, padded to 4; -1
  // when a sub-field's read fails.
  int readField(void* object, const void* buffer, igDirectory* directory, bool swap) override;
  int writeField(void* object, void* buffer, igDirectory* directory, bool swap) override;
  // Every sub-value at its own offset in the output (not padded); -1 when a
  // sub-field's read fails.
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;
  // Each of `count` records, stepping by `_size`, sub-field by sub-field.
  void endianSwap(void* memory, int count) override;
  void endianSwapField(void* object) override;
  // Blank-separated tokens, an opening "{" skipped, one per sub-field in
  // order; the length of the text (0 for an empty one).
  int fromString(void* memory, const char* text, igDirectory* context) override;
  // " { " and a blank, each sub-value's text and a blank, then " } ".
  igStringRef toString(void* memory, igDirectory* context) override;

  int getSubFieldCount() const;
  igMetaField* getSubField(int index) const;
  // Creates the sub-fields in the MetaData pool, names and places them,
  // completes them and appends them to `_fieldList`.
  void appendSubFields(const SubField* subFields, int count);

  // Reflected field, after igMetaField's.
  igMetaFieldList* _fieldList = nullptr;

 protected:
  // The sub-fields of the kind's type instance (those of this descriptor
  // when the kind has none).
  igCompoundMetaField* recordType();
};

// Shared part of the record classes: a compound of `Size` bytes whose
// sub-fields `Self::kSubFields` (offsets from 0) each descriptor creates
// once its (empty) list exists, after creation.
template <class Self, unsigned short Size>
class igRecordMetaField : public igCompoundMetaField {
 public:
  void userInitialize(bool fromFile) override {
    igCompoundMetaField::userInitialize(fromFile);
    if (getSubFieldCount() == 0) appendSubFields(Self::kSubFields, static_cast<int>(std::size(Self::kSubFields)));
  }
  igMetaField* getTypeInstance() override { return _typeInstance; }
  unsigned short getSize() override { return Size; }

  static Self* getClassTypeInstance() {
    if (!_typeInstance) Self::registerClass();
    return _typeInstance;
  }
  static void createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

  static inline Self* _typeInstance = nullptr;
};

// A dependency pair: `_before` and `_after`, two raw pointers.
class igDependencyMetaField : public igRecordMetaField<igDependencyMetaField, 8> {
  IG_DECLARE_META(igDependencyMetaField)

 public:
  static const SubField kSubFields[2];
};

// The per-class counts of an IGB file's meta information and its field list.
class igIGBMetaInfoStructMetaField : public igRecordMetaField<igIGBMetaInfoStructMetaField, 16> {
  IG_DECLARE_META(igIGBMetaInfoStructMetaField)

 public:
  static const SubField kSubFields[4];
};

// One memory descriptor word: size and status bits.
class igMemoryDescriptorMetaField : public igRecordMetaField<igMemoryDescriptorMetaField, 4> {
  IG_DECLARE_META(igMemoryDescriptorMetaField)

 public:
  static const SubField kSubFields[1];
};

class igStatisticDataMetaField : public igRecordMetaField<igStatisticDataMetaField, 24> {
  IG_DECLARE_META(igStatisticDataMetaField)

 public:
  static const SubField kSubFields[7];
};

static_assert(sizeof(igCompoundMetaField) == 52, "igMetaField and the sub-field list");

}  // namespace Gap::Core
