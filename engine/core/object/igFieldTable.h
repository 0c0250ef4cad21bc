// Declarative field tables: how an engine class lists its reflected fields.
//
// How to add a class:
//
// 1. The header block. In the class body, IG_DECLARE_META(igFoo) (it declares
//    the table `_fields` and the alias `ThisClass` the rows use).
//
// 2. The table, in the .cpp, one row per reflected field in registration order
//    (= the order of the class's IGB records). A row names the descriptor kind
//    and the member; the field's name is the member's name. It states only
//    what differs from the kind's own settings:
//
//      IG_FIELDS(igFoo) = {
//          IG_FIELD(igIntMetaField, _count).value(7),
//          IG_FIELD(igObjectRefMetaField, _owner).uncounted().transient(),
//          IG_FIELD(igEnumMetaField, _mode).metaEnum(&igFoo::getMODEMetaEnum, igFoo::kRead),
//          IG_FIELD(igMemoryRefMetaField, _data).element<igIntMetaField>(),
//      };
//      IG_DEFINE_META(igFoo, igBar, .fields = &igFoo::_fields, .libraryGuard = &igCoreLibraryGuard)
//
//    The compiler checks that the kind fits the member (an igBoolMetaField
//    over an int does not compile). An object row's target defaults to the
//    class its member points to, and registering the class registers every
//    row's target after it, so `.dependencies` lists only other classes.
//    IG_INHERITED rows take over an inherited field in place (the class gets
//    its own copy of the descriptor at the same index). `.finish(f)` runs f on
//    the descriptor after the row's settings, for the rare setting no row
//    option can say; say why next to it.
//
// 3. The catalogue line: the library's checked-in catalogue text lists every
//    class and field; the catalogue test prints the registry and names each
//    difference. Regenerate the text and review its diff.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStructMetaField.h"

namespace Gap::Core {

// One row, with the kind's own type erased; built through igFieldBuilder.
struct igFieldRow {
  // A setting left at kKeep keeps the descriptor kind's own value.
  static constexpr int8_t kKeep = -1;

  constexpr igFieldRow() = default;
  constexpr igFieldRow(const igFieldRow&) = default;
  constexpr igFieldRow& operator=(const igFieldRow&) = default;
  // A finished row of a builder, which first checks what only the finished
  // row tells (see igFieldBuilder::checkFinished).
  template <class Builder>
  requires requires { Builder::checkFinished(); }
  constexpr igFieldRow(const Builder& builder) : igFieldRow(static_cast<const igFieldRow&>(builder)) {
    Builder::checkFinished();
  }

  igMetaFieldCreator create = nullptr;
  const char* name = nullptr;
  // The member's byte offset (computed when the row is installed).
  int (*offset)() = nullptr;
  // Applies the row's settings to a descriptor of the row's kind.
  void (*apply)(igMetaField* field, const igFieldRow& row) = nullptr;
  bool inherited = false;

  bool hasValue = false;
  int64_t integer = 0;
  double real = 0;
  const char* text = nullptr;

  // Object references: the target's storage variable, and the registration
  // that the class's registration runs after its own.
  igMetaGetter targetMeta = nullptr;
  igClassFunction registerTarget = nullptr;
  // Memory references: the element kind's type instance.
  igMetaField* (*elementKind)() = nullptr;
  igMetaEnumGetter enumGetter = nullptr;
  // Array element count, or struct size.
  int number = 0;
  int align = 0;
  const char* poolName = nullptr;

  int8_t persistent = kKeep;
  int8_t construct = kKeep;
  int8_t inHolderBlock = kKeep;
  int8_t destruct = kKeep;
  int8_t refCounted = kKeep;
  int8_t copyRelease = kKeep;
  int8_t resetRelease = kKeep;
  int8_t resetMethod = kKeep;
  int8_t shallowCopyMethod = kKeep;
  int8_t deepCopyMethod = kKeep;

  void (*finishHook)(igMetaField* field) = nullptr;
};

// The rows of one class, in order.
using igFieldTable = std::initializer_list<igFieldRow>;

// Installs a class's rows through the object model's own calls: inherited
// rows take over their field in place, then the own rows are created in one
// step, given their settings and set up in order after the inherited fields.
void igInstallFields(igMetaObject* meta, const igFieldTable& rows);

// Appends the registrations of the rows' targets (each once, in row order)
// to a class's registration list.
void igAppendFieldDependencies(igCallbackList* list, const igFieldTable& rows);

// --- Which member types a descriptor kind may describe --------------------------

namespace detail {

template <class M>
struct igMemberTraits;
template <class C, class M>
struct igMemberTraits<M C::*> {
  using Class = C;
  using Member = M;
};

template <auto Member>
int igMemberOffset() {
  return igOffsetOf(Member);
}

// A scalar kind describes a member of its value's exact type, or an
// enumeration stored in that type.
template <class V, class M>
constexpr bool igScalarFits() {
  if constexpr (std::is_same_v<M, V>)
    return true;
  else if constexpr (std::is_same_v<V, int8_t> && std::is_same_v<M, char>)
    return true;  // text buffers
  else if constexpr (std::is_enum_v<M>)
    return std::is_same_v<std::underlying_type_t<M>, V>;
  else
    return false;
}

template <class T>
constexpr bool igIsScalarKind = requires {
  typename T::Value;
}
&&!requires { T::kSizeLimit; };
template <class T>
constexpr bool igIsArrayKind = requires {
  T::kSizeLimit;
};

template <class Kind, class M>
constexpr bool igElementFits() {
  if constexpr (std::is_base_of_v<igStringMetaField, Kind>) {
    return std::is_same_v<M, igStringRef>;
  } else if constexpr (std::is_base_of_v<igEnumMetaField, Kind>) {
    return sizeof(M) == 4 && (std::is_enum_v<M> || std::is_integral_v<M>);
  } else if constexpr (igIsScalarKind<Kind> || igIsArrayKind<Kind>) {
    return igScalarFits<typename Kind::Value, M>();
  } else if constexpr (std::is_base_of_v<igRefMetaField, Kind>) {
    return std::is_pointer_v<M> || (std::is_array_v<M> && std::is_pointer_v<std::remove_extent_t<M>>);
  } else if constexpr (std::is_same_v<Kind, igVirtualCFuncMetaField>) {
    return sizeof(M) == 4;
  } else {
    // Structures and records: any member of the layout the kind reads.
    return true;
  }
}

// Array forms describe a C array of their element; the others one value.
template <class Kind, class M>
constexpr bool igKindFits() {
  if constexpr (igIsArrayKind<Kind>) {
    if constexpr (std::is_array_v<M>)
      return igElementFits<Kind, std::remove_extent_t<M>>();
    else
      return false;
  } else {
    return igElementFits<Kind, M>();
  }
}

// The class an object-reference member points to.
template <class M>
using igPointee = std::remove_cv_t<std::remove_pointer_t<std::remove_extent_t<M>>>;

// An object row's default target is the class its member points to, so that
// class must be complete where the table is (a forward declaration would
// leave the target unset) and declare its own meta block (one inherited from
// a parent would register the parent). Untyped pointers name no class.
template <class M>
constexpr bool igCheckPointee() {
  using Pointee = igPointee<M>;
  if constexpr (std::is_pointer_v<std::remove_extent_t<M>> && !std::is_void_v<Pointee>) {
    constexpr bool complete = requires { sizeof(Pointee); };
    static_assert(complete,
                  "an object row's member points to an incomplete class: include its header next to the table, "
                  "or name the target with .target<C>() or .anyTarget()");
    if constexpr (complete) {
      if constexpr (std::is_base_of_v<igObject, Pointee>) {
        static_assert(std::is_same_v<typename Pointee::ThisClass, Pointee>,
                      "an object row's member points to a class without its own IG_DECLARE_META: give the "
                      "pointee its meta block, or name the target with .target<C>() or .anyTarget()");
      }
    }
  }
  return true;
}

// The registered class a pointer member points to, when it is one.
template <class M>
constexpr igMetaGetter igPointeeMeta() {
  using Pointee = igPointee<M>;
  if constexpr (std::is_pointer_v<std::remove_extent_t<M>> && requires { Pointee::getClassMetaStorage(); })
    return &Pointee::getClassMetaStorage;
  else
    return nullptr;
}
template <class M>
constexpr igClassFunction igPointeeRegistration() {
  using Pointee = igPointee<M>;
  if constexpr (std::is_pointer_v<std::remove_extent_t<M>> && requires { Pointee::registerClass(); })
    return &Pointee::registerClass;
  else
    return nullptr;
}

// Applies a row to a descriptor of kind Kind.
template <class Kind>
void igApplyRow(igMetaField* field, const igFieldRow& row) {
  auto* typed = static_cast<Kind*>(field);
  if constexpr (requires(Kind * k) { k->_num; }) {
    if (row.number > 0) typed->_num = row.number;
  }
  if constexpr (std::is_base_of_v<igStructMetaField, Kind>) {
    if (row.number > 0) typed->_size = static_cast<unsigned short>(row.number);
    if (row.align > 0) typed->_alignment = row.align;
  }
  if constexpr (std::is_base_of_v<igRefMetaField, Kind>) {
    if (row.construct != igFieldRow::kKeep) typed->_construct = row.construct;
    if (row.destruct != igFieldRow::kKeep) typed->_destruct = row.destruct;
  }
  if constexpr (std::is_base_of_v<igObjectRefMetaField, Kind>) {
    if (row.targetMeta) typed->_metaObject = row.targetMeta();
    if (row.refCounted != igFieldRow::kKeep) typed->_refCounted = row.refCounted;
    if (row.inHolderBlock != igFieldRow::kKeep) typed->_inHolderBlock = row.inHolderBlock;
    if (row.poolName) typed->setPoolName(row.poolName);
  }
  if constexpr (std::is_base_of_v<igMemoryRefMetaField, Kind>) {
    if (row.elementKind) typed->_memType = row.elementKind();
    if (row.refCounted != igFieldRow::kKeep) typed->_refCounted = row.refCounted;
    if (row.copyRelease != igFieldRow::kKeep) typed->_releaseOnCopy = row.copyRelease;
    if (row.resetRelease != igFieldRow::kKeep) typed->_releaseOnReset = row.resetRelease;
    if (row.poolName) typed->setPoolName(row.poolName);
  }
  if constexpr (std::is_base_of_v<igEnumMetaField, Kind>) {
    if (row.enumGetter) typed->_getMetaEnumFunction = row.enumGetter;
  }
  if (row.persistent != igFieldRow::kKeep) field->_persistent = row.persistent;
  if (row.resetMethod != igFieldRow::kKeep) field->_resetMethod = row.resetMethod;
  if (row.shallowCopyMethod != igFieldRow::kKeep) field->_shallowCopyMethod = row.shallowCopyMethod;
  if (row.deepCopyMethod != igFieldRow::kKeep) field->_deepCopyMethod = row.deepCopyMethod;
  if (row.hasValue) {
    if constexpr (std::is_base_of_v<igStringMetaField, Kind>) {
      typed->setDefaultString(row.text);
    } else if constexpr (igIsScalarKind<Kind>) {
      using V = typename Kind::Value;
      if constexpr (std::is_floating_point_v<V>)
        typed->setDefault(static_cast<V>(row.real));
      else
        typed->setDefault(static_cast<V>(row.integer));
    } else if constexpr (std::is_base_of_v<igEnumMetaField, Kind>) {
      const int value = static_cast<int>(row.integer);
      typed->setDefault(&value);
    }
  }
  if (row.finishHook) row.finishHook(field);
}

}  // namespace detail

// A row of kind Kind over a member of type Member; every setting answers the
// row with that setting, so settings chain. kDefaultTarget: an object row
// that keeps the class its member points to as its target.
template <class Kind, class Member, bool kDefaultTarget = true>
struct igFieldBuilder : igFieldRow {
  static constexpr bool kObject = std::is_base_of_v<igObjectRefMetaField, Kind>;
  static constexpr bool kMemory = std::is_base_of_v<igMemoryRefMetaField, Kind>;
  static constexpr bool kRef = std::is_base_of_v<igRefMetaField, Kind>;

  // The default value, of the kind's own value type (text for strings, the
  // enumerator for enumerations).
  constexpr igFieldBuilder value(auto v) const
      requires(detail::igIsScalarKind<Kind> || std::is_base_of_v<igStringMetaField, Kind> ||
               std::is_base_of_v<igEnumMetaField, Kind>) {
    igFieldBuilder row = *this;
    row.hasValue = true;
    if constexpr (std::is_base_of_v<igStringMetaField, Kind>) {
      static_assert(std::is_convertible_v<decltype(v), const char*>, "a string default is a text");
      row.text = v;
    } else if constexpr (detail::igIsScalarKind<Kind> && std::is_floating_point_v<typename Kind::Value>) {
      row.real = static_cast<double>(v);
    } else {
      static_assert(std::is_integral_v<decltype(v)> || std::is_enum_v<decltype(v)>, "an integral default");
      row.integer = static_cast<int64_t>(v);
    }
    return row;
  }
  // The referenced class, when it is not the class the member points to.
  template <class Target>
  constexpr igFieldBuilder<Kind, Member, false> target() const requires kObject {
    igFieldBuilder<Kind, Member, false> row;
    static_cast<igFieldRow&>(row) = *this;
    row.targetMeta = &Target::getClassMetaStorage;
    row.registerTarget = &Target::registerClass;
    return row;
  }
  // A reference to any object: no class is named.
  constexpr igFieldBuilder<Kind, Member, false> anyTarget() const requires kObject {
    igFieldBuilder<Kind, Member, false> row;
    static_cast<igFieldRow&>(row) = *this;
    row.targetMeta = nullptr;
    row.registerTarget = nullptr;
    return row;
  }
  constexpr igFieldBuilder metaEnum(igMetaEnumGetter getter,
                                    int initial) const requires std::is_base_of_v<igEnumMetaField, Kind> {
    igFieldBuilder row = *this;
    row.enumGetter = getter;
    row.hasValue = true;
    row.integer = initial;
    return row;
  }
  // The element kind of a memory block.
  template <class ElementKind>
  constexpr igFieldBuilder element() const requires kMemory {
    igFieldBuilder row = *this;
    row.elementKind = []() -> igMetaField* { return ElementKind::getClassTypeInstance(); };
    return row;
  }
  // Array element count or structure size, when the member's type does not give it.
  constexpr igFieldBuilder count(int n) const {
    igFieldBuilder row = *this;
    row.number = n;
    return row;
  }
  constexpr igFieldBuilder alignment(int n) const requires std::is_base_of_v<igStructMetaField, Kind> {
    igFieldBuilder row = *this;
    row.align = n;
    return row;
  }
  constexpr igFieldBuilder pool(const char* name) const requires(kObject || kMemory) {
    igFieldBuilder row = *this;
    row.poolName = name;
    return row;
  }
  // Not written to files.
  constexpr igFieldBuilder transient() const { return with(&igFieldRow::persistent, 0); }
  constexpr igFieldBuilder constructed(bool on = true) const requires kRef { return with(&igFieldRow::construct, on); }
  // The constructed target in the holder's own block, when the holder's
  // class and the target's allow it: one allocation for both.
  constexpr igFieldBuilder inHolderBlock(bool on = true) const requires kObject {
    return with(&igFieldRow::inHolderBlock, on);
  }
  constexpr igFieldBuilder destructed(bool on = true) const requires kRef { return with(&igFieldRow::destruct, on); }
  constexpr igFieldBuilder counted(bool on = true) const requires(kObject || kMemory) {
    return with(&igFieldRow::refCounted, on);
  }
  constexpr igFieldBuilder uncounted() const requires(kObject || kMemory) { return with(&igFieldRow::refCounted, 0); }
  constexpr igFieldBuilder releaseOnCopy(bool on) const requires kMemory { return with(&igFieldRow::copyRelease, on); }
  constexpr igFieldBuilder releaseOnReset(bool on) const requires kMemory {
    return with(&igFieldRow::resetRelease, on);
  }
  constexpr igFieldBuilder reset(igMetaField::ResetMethod method) const {
    return with(&igFieldRow::resetMethod, method);
  }
  constexpr igFieldBuilder shallowCopy(igMetaField::CopyMethod method) const {
    return with(&igFieldRow::shallowCopyMethod, method);
  }
  constexpr igFieldBuilder deepCopy(igMetaField::CopyMethod method) const {
    return with(&igFieldRow::deepCopyMethod, method);
  }
  // Runs after the row's other settings.
  constexpr igFieldBuilder finish(void (*hook)(igMetaField* field)) const {
    igFieldBuilder row = *this;
    row.finishHook = hook;
    return row;
  }

  // Run when the row goes into its table: a row that keeps its default
  // target needs a pointee the target can be taken from.
  static constexpr void checkFinished() {
    if constexpr (kObject && kDefaultTarget) static_assert(detail::igCheckPointee<Member>());
  }

 private:
  constexpr igFieldBuilder with(int8_t igFieldRow::*setting, int value) const {
    igFieldBuilder row = *this;
    row.*setting = static_cast<int8_t>(value);
    return row;
  }
};

// The row of kind Kind over the member `Member` named `name`.
template <class Kind, auto Member>
constexpr igFieldBuilder<Kind, typename detail::igMemberTraits<decltype(Member)>::Member> igMakeField(const char* name,
                                                                                                      bool inherited) {
  using M = typename detail::igMemberTraits<decltype(Member)>::Member;
  static_assert(detail::igKindFits<Kind, M>(), "the descriptor kind does not fit the member's type");
  igFieldBuilder<Kind, M> row;
  row.create = &igCreateMetaField<Kind>;
  row.name = name;
  row.offset = &detail::igMemberOffset<Member>;
  row.apply = &detail::igApplyRow<Kind>;
  row.inherited = inherited;
  if constexpr (std::is_base_of_v<igObjectRefMetaField, Kind>) {
    row.targetMeta = detail::igPointeeMeta<M>();
    row.registerTarget = detail::igPointeeRegistration<M>();
  }
  if constexpr (requires(Kind * k) { k->_num; }) row.number = static_cast<int>(std::extent_v<M>);
  if constexpr (std::is_base_of_v<igStructMetaField, Kind>) row.number = static_cast<int>(sizeof(M));
  return row;
}

}  // namespace Gap::Core

// A field row of the class being described (ThisClass, declared by IG_DECLARE_META).
#define IG_FIELD(Kind, member) ::Gap::Core::igMakeField<Kind, &ThisClass::member>(#member, false)
// A row that takes over the inherited field `member` in place.
#define IG_INHERITED(Kind, member) ::Gap::Core::igMakeField<Kind, &ThisClass::member>(#member, true)
// Defines the class's table; follow with `= { rows... };`.
#define IG_FIELDS(Class) const ::Gap::Core::igFieldTable Class::_fields
