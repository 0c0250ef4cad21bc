// What the objects a file creates hold, and what they give back when they
// go: counted references to objects, and the memory blocks their fields own
// (a block of object references holds counts when its entry says so; a
// field whose elements are blocks owns its table and the blocks in it). The
// file decides all of it, so a damaged file can give a block two owners
// (freed twice), count a block's references otherwise than its owner gives
// them back, or make objects hold themselves (never freed).
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igIGBFileAddresses.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

// An object of the file, or one of its memory blocks (whose slots are seen
// only once their references are converted).
struct Holder {
  void* ref;
  igObject* object;   // null for a block
  int entry;          // the first slot that names it
  int slots;          // pointer-sized slots of a block
  bool countedSlots;  // the read took a count on each object in the block
  bool blockSlots;    // the slots are converted references (a table of blocks)
  int owners;
};

bool holdsTable(igMemoryRefMetaField* field) { return igFieldAs<igMemoryRefMetaField>(field->_memType) != nullptr; }

// A block field with its slot count and whether it holds a table, found
// once per class.
struct BlockField {
  igMemoryRefMetaField* field;
  int slots;
  bool table;
};

// The fields of a class through which its objects hold: counted object
// references, memory references that free their blocks, and tables of
// blocks, whose holder frees the table and the blocks in it.
struct HoldingFields {
  std::vector<igObjectRefMetaField*> references;
  std::vector<BlockField> blocks;
};

class Holdings {
 public:
  Holdings(igIGBFile* file, int convertedBefore) : _index(file->getCount()) {
    igMetaObject* objectEntry = igObjectDirEntry::getClassMeta();
    igMetaObject* memoryEntry = igMemoryDirEntry::getClassMeta();
    _holders.reserve(static_cast<std::size_t>(file->getCount()));
    for (int i = 0; i < file->getCount(); ++i) {
      // Only looked at: the slot's reference is not lent to its entry.
      auto* entry = static_cast<igDirEntry*>(file->get(i));
      void* ref = entry ? file->getRef(i) : nullptr;
      if (!ref || find(ref) >= 0) continue;
      if (entry->isOfType(objectEntry)) {
        add({ref, static_cast<igObject*>(ref), i, 0, false, false, 0});
      } else if (entry->isOfType(memoryEntry)) {
        // Every block counts its owners; the slots of a block whose entry
        // indices are not yet converted to references hold nothing.
        auto* memory = static_cast<igMemoryDirEntry*>(entry);
        const bool converted = i < convertedBefore;
        add({ref, nullptr, i, converted && memory->_memSize > 0 ? memory->_memSize / 4 : 0,
             converted && memory->countsObjects(), converted && memory->hasReferences(), 0});
      }
    }
  }

  int count() const { return static_cast<int>(_holders.size()); }
  Holder& operator[](int n) { return _holders[n]; }
  int find(const void* ref) const { return _index.find(ref); }
  static void** slotsOf(const Holder& block) { return static_cast<void**>(block.ref); }

  const HoldingFields& fieldsOf(igObject* object) {
    igMetaObject* meta = object->getMeta();
    if (meta == _lastClass) return *_lastFields;
    auto cached = _fields.find(meta);
    _lastClass = meta;
    if (cached != _fields.end()) return *(_lastFields = &cached->second);
    HoldingFields& fields = _fields[meta];
    _lastFields = &fields;
    for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
      igMetaField* field = meta->getMetaField(i);
      if (auto* reference = igFieldAs<igObjectRefMetaField>(field)) {
        if (reference->counts()) fields.references.push_back(reference);
      } else if (auto* memory = igFieldAs<igMemoryRefMetaField>(field)) {
        const bool table = holdsTable(memory);
        if (memory->_destruct || table) fields.blocks.push_back({memory, memory->getSize() / 4, table});
      }
    }
    return fields;
  }

  // visit(field, slot, inner, block holder) for every block of the file
  // that object holder n owns: `slot` is the pointer that names it, in the
  // object or, for an `inner` block, in a table the object holds.
  template <class Visit>
  void forEachOwnedBlock(int n, Visit visit) {
    igObject* object = _holders[n].object;
    for (const auto& [field, slots, table] : fieldsOf(object).blocks)
      for (int b = 0; b < slots; ++b) {
        void** slot = static_cast<void**>(field->getFieldAddress(object)) + b;
        const int block = find(*slot);
        if (block < 0) continue;
        visit(field, slot, false, block);
        if (!table || !_holders[block].blockSlots) continue;
        for (int k = 0; k < _holders[block].slots; ++k) {
          void** innerSlot = slotsOf(_holders[block]) + k;
          const int inner = find(*innerSlot);
          if (inner >= 0) visit(field, innerSlot, true, inner);
        }
      }
  }

  // visit(holder) for every holder of the file that holder n keeps alive.
  template <class Visit>
  void forEachHeld(int n, Visit visit) {
    const Holder& holder = _holders[n];
    if (!holder.object) {
      if (!holder.countedSlots) return;
      for (int k = 0; k < holder.slots; ++k)
        if (const int held = find(slotsOf(holder)[k]); held >= 0) visit(held);
      return;
    }
    for (igObjectRefMetaField* field : fieldsOf(holder.object).references)
      for (int k = 0; k < field->elementCount(); ++k)
        if (const int held = find(field->getTarget(holder.object, k)); held >= 0) visit(held);
    forEachOwnedBlock(n, [&](igMemoryRefMetaField*, void**, bool, int block) { visit(block); });
  }

  // A holder that reaches itself through what it holds, or -1.
  int findCycle() {
    const int n = count();
    std::vector<int> edges;
    std::vector<int> first(n + 1, 0);
    for (int i = 0; i < n; ++i) {
      first[i] = static_cast<int>(edges.size());
      forEachHeld(i, [&](int held) { edges.push_back(held); });
    }
    first[n] = static_cast<int>(edges.size());
    enum : char { kNew, kOnPath, kDone };
    std::vector<char> state(n, kNew);
    std::vector<std::pair<int, int>> path;  // holder, next edge
    for (int root = 0; root < n; ++root) {
      if (state[root] != kNew) continue;
      state[root] = kOnPath;
      path.emplace_back(root, first[root]);
      while (!path.empty()) {
        auto& [node, next] = path.back();
        if (next == first[node + 1]) {
          state[node] = kDone;
          path.pop_back();
          continue;
        }
        const int held = edges[next++];
        if (state[held] == kOnPath) return held;
        if (state[held] == kNew) {
          state[held] = kOnPath;
          path.emplace_back(held, first[held]);
        }
      }
    }
    return -1;
  }

 private:
  void add(const Holder& holder) {
    _index.insert(holder.ref, count());
    _holders.push_back(holder);
  }

  std::vector<Holder> _holders;
  igIGBFileAddresses _index;
  std::unordered_map<igMetaObject*, HoldingFields> _fields;
  // The class asked last and its fields (the map's nodes do not move).
  igMetaObject* _lastClass = nullptr;
  const HoldingFields* _lastFields = nullptr;
};

// Whether the field gives back a count on each object of its block.
bool releasesElements(igMemoryRefMetaField* field) { return field->_refCounted && field->elementsAreObjects(); }

}  // namespace

bool igIGBFile::checkHolders() {
  Holdings holdings(this, getCount());
  bool sound = true;
  for (int n = 0; n < holdings.count() && sound; ++n) {
    if (!holdings[n].object) continue;
    holdings.forEachOwnedBlock(n, [&](igMemoryRefMetaField* field, void**, bool inner, int b) {
      Holder& block = holdings[b];
      if (!sound) return;
      // The blocks in a table are bytes to the table's owner.
      if (++block.owners > 1)
        sound = malformed("memory block %d is owned by two fields", block.entry);
      else if ((!inner && releasesElements(field)) != block.countedSlots)
        sound = malformed("memory block %d counts its references otherwise than the field %s that owns it", block.entry,
                          field->getFieldName() ? field->getFieldName() : "");
    });
  }
  if (!sound) return false;
  const int cycle = holdings.findCycle();
  if (cycle < 0) return true;
  const Holder& holder = holdings[cycle];
  return malformed("entry %d (%s) holds itself through the references of the file", holder.entry,
                   holder.object ? holder.object->getMeta()->getName() : "memory block");
}

void igIGBFile::swapTableBlocks() {
  Holdings holdings(this, getCount());
  for (int n = 0; n < holdings.count(); ++n) {
    if (!holdings[n].object) continue;
    holdings.forEachOwnedBlock(n, [&](igMemoryRefMetaField* field, void**, bool inner, int b) {
      Holder& block = holdings[b];
      igMetaField* type = field->_memTypeRef;
      // Reversed twice, a block named twice would stay as it was stored.
      if (!inner || block.object || ++block.owners > 1 || !type || type->_size <= 1) return;
      // A block the file gives an element type of its own is its entry's to
      // reverse.
      auto* entry = static_cast<igMemoryDirEntry*>(getEntry(block.entry));
      if (entry->_memType && entry->_memType->_size > 1) return;
      // A partial element at the end is left as it is.
      if (entry->_memSize > 0) type->endianSwap(block.ref, entry->_memSize / type->_size);
    });
  }
}

void igIGBFile::releaseReadReferences() {
  Holdings holdings(this, _blocksFinishedBefore);
  for (int n = 0; n < holdings.count(); ++n) {
    const Holder& holder = holdings[n];
    if (!holder.object) continue;
    for (igObjectRefMetaField* field : holdings.fieldsOf(holder.object).references) field->dropTargets(holder.object);
    holdings.forEachOwnedBlock(n, [&](igMemoryRefMetaField* field, void** slot, bool inner, int b) {
      Holder& block = holdings[b];
      // A block has one owner; the others let go of it unfreed.
      if (++block.owners > 1) {
        *slot = nullptr;
        return;
      }
      // An owner that would give back counts its block never took must not
      // find the objects there.
      if (!inner && releasesElements(field) && !block.countedSlots)
        for (int k = 0; k < block.slots; ++k) Holdings::slotsOf(block)[k] = nullptr;
    });
  }
  for (int n = 0; n < holdings.count(); ++n) {
    const Holder& block = holdings[n];
    if (block.object || !block.countedSlots) continue;
    for (int k = 0; k < block.slots; ++k) {
      auto* held = static_cast<igObject*>(Holdings::slotsOf(block)[k]);
      Holdings::slotsOf(block)[k] = nullptr;
      igObject::releaseIfSet(held);
    }
  }
}

}  // namespace Gap::Core
