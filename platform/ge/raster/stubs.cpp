// Drawing handlers not built yet.
#include "platform/ge/raster/machine.h"

namespace platform::ge {
// Takes the command and draws nothing; the other empty handlers here likewise leave the machine
// unchanged.
void Machine::primitive(Machine&, uint32_t) {}
void Machine::patch(Machine&, uint32_t) {}
// The box always counts as not outside, whatever was sent.
void Machine::boundingBox(Machine& m, uint32_t) { m.boxOutside = false; }
// The select handlers store the masked index without wrapping it to the matrix size, and the data
// handlers neither store a value nor advance it.
void Machine::boneSelect(Machine& m, uint32_t a) { m.boneIndex = a & 127; }
void Machine::boneData(Machine&, uint32_t) {}
void Machine::worldSelect(Machine& m, uint32_t a) { m.worldIndex = a & 15; }
void Machine::worldData(Machine&, uint32_t) {}
void Machine::viewSelect(Machine& m, uint32_t a) { m.viewIndex = a & 15; }
void Machine::viewData(Machine&, uint32_t) {}
void Machine::projectionSelect(Machine& m, uint32_t a) { m.projectionIndex = a & 15; }
void Machine::projectionData(Machine&, uint32_t) {}
void Machine::textureMatrixSelect(Machine& m, uint32_t a) { m.textureMatrixIndex = a & 15; }
void Machine::textureMatrixData(Machine&, uint32_t) {}
void Machine::clutLoad(Machine&, uint32_t) {}
void Machine::transfer(Machine&, uint32_t) {}
}  // namespace platform::ge
