// Pooled-string fields: the member holds an igStringRef (null, static text,
// or counted pooled text), so copying it only counts. In object records a
// string is stored as its index in the directory's string table (older files
// may hold it inline: int32 length, then the bytes).
//
// Reading never trusts the record: an inline length that reaches past the
// bytes left, or an index outside the string table, fails the field (it is
// left null) and readField / readRawFieldMem answer -1.
#pragma once

#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

class igStringMetaField : public igRefMetaField {
  IG_DECLARE_BOOTSTRAP_META(igStringMetaField)

 public:
  static constexpr unsigned short kSize = 4;

  igStringMetaField() { setStringDefaults(); }
  explicit igStringMetaField(PoolAware tag) : igRefMetaField(tag) { setStringDefaults(); }
  // The copy holds counts of its own on the default strings.
  igStringMetaField(const igStringMetaField& source);

  void userInitialize(bool fromFile) override;
  void userRelease() override;
  // A copy made through the meta object takes counts of its own on the
  // default strings, which its userRelease gives back.
  void userDeepCopy(igObject* source) override;
  void userShallowCopy(igObject* source) override;

  // `source` points at a C text pointer: the text is interned and assigned.
  void setValue(void* object, const void* source) override;
  // The default's text, interned (reset methods 0 and 2 alike: the field
  // always holds its string counted).
  void resetFromDefault(void* object) override;
  void resetFromDefaultBits(void* object) override;
  // Releases the string (every element of an array) when `_destruct` is set.
  void destructField(void* object) override;
  // Copy methods 0, 1 and 2 all share the source's string, counted.
  void copyDeep(void* destination, void* source) override;
  void copyBits(void* destination, void* source) override;
  void copyShallow(void* destination, void* source) override;
  // Enters the string (every element of an array) in the directory's string
  // table, so that the table is complete before records are written; 0.
  int collectReferences(void* object, igDirectory* directory) override;
  // strcmp of the texts; a null text sorts before any other.
  int differs(void* a, void* b) override;
  // Alike when the same text (static or pooled alike) or equal texts.
  bool isAlikeExactly(void* a, void* b) override;
  bool isAlikeDeep(void* a, void* b) override;
  bool isAlikeShallow(void* a, void* b) override;
  // Per element, the string's index in the directory's string table (-1
  // without one).
  int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) override;
  // Per element, an index (-1: null), or an inline string in compatibility
  // mode; the bytes consumed, or -1 when the record is malformed.
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;
  // Strings are not reversed in place.
  void endianSwap(void* memory, int count) override;
  void endianSwapField(void* object) override;
  // Interns and assigns the text; its length (0 and null for no text).
  int fromString(void* memory, const char* text, igDirectory* context) override;
  // The string itself, counted.
  igStringRef toString(void* memory, igDirectory* context) override;
  void retainReference(void* object) override;
  // Leaves the field null when the release freed the text.
  void releaseReference(void* object) override;

  // --- Virtual operation 62 -------------------------------------------------

  // An int32 length n, then n bytes (the text ends at the first NUL among
  // them); n <= 0 is null. Answers n + 4 (4 for null), or -1 when the bytes
  // left in the record cannot hold the length or the text.
  virtual int readInlineString(void* memory, const void* buffer, igDirectory* directory, bool swap);

  // Retains the string, releases the old one, stores it.
  void assign(void* object, const igStringRef& string);
  // The default into the field: a pooled default is retained, never looked
  // up by its text again; a static one is interned (the field always holds
  // its string counted).
  void assignDefault(void* object);
  // The default storage takes the interned text (null for none).
  void setDefaultString(const char* text);
  const char* getDefaultString() const;

  IG_DECLARE_TYPE_INSTANCE(igStringMetaField)

 protected:
  static igStringRef& stringAt(void* memory, int index) { return static_cast<igStringRef*>(memory)[index]; }
  // Strings per holder: 1, or `_num` for the array form.
  int elementCount() { return getSize() / 4; }

 private:
  // One string from its int32 index in the directory's string table.
  int readStringIndex(void* memory, const void* buffer, igDirectory* directory, bool swap);
  // The declaring class's name and the field's, for reports.
  const char* ownerName() const;
  const char* nameText() const { return getFieldName() ? getFieldName() : ""; }
  void setStringDefaults() {
    _destruct = true;
    _shallowCopyMethod = kCopyShallow;
  }
  void retainDefaults();
};

// `_num` strings in a row: destroyed, entered in the string table, written
// and read element by element, never swapped; every other operation works on
// element 0. A row of 65536 bytes or more has size 0.
class igStringArrayMetaField : public igArrayMetaField<igStringArrayMetaField, igStringMetaField> {
  IG_DECLARE_META(igStringArrayMetaField)
};

static_assert(sizeof(igStringMetaField) == 52, "no fields of its own");
static_assert(sizeof(igStringArrayMetaField) == 56, "`_num` only");

}  // namespace Gap::Core
