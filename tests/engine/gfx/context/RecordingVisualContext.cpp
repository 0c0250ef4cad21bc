/*
 * Acts as a graphics context that draws nothing: calls are written as text to a log, and the
 * arguments of methods whose names begin with "set" are also kept as numbers. Matching getters
 * record their own call and then read those numbers back by position through stored(). The index
 * in a getter must therefore agree with the argument order in its setter. Log, values and
 * capability answers are static, shared by all contexts of the process, and last until clearAll().
 * setScissorType, setDitherState and setVertexArray2 also pass the call on to igVisualContext.
 */
#include "tests/engine/gfx/context/RecordingVisualContext.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "engine/core/object/igMetaObject.h"

namespace Gap::Gfx {

// Defines the class's meta data with igVisualContext as its parent; the fixture makes its context
// through this meta object.
IG_DEFINE_META(RecordingVisualContext, igVisualContext)

namespace {

using Arg = RecordingVisualContext::Arg;

std::string number(double value) {
  // "%g" writes six significant digits and drops trailing zeros: 1.0 becomes "1" and 1234567
  // becomes "1.23457e+06". The longest such text is far below 32 characters. The rounding affects
  // the log alone, as the stored numbers do not pass through here.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// An Arg pairs the text for the log with the numbers for the getters. A bool is logged as a word
// but kept as 1 or 0, so that stored<bool>() can test it against zero.
Arg arg(bool value) { return {value ? "true" : "false", {value ? 1.0 : 0.0}}; }
Arg arg(int value) { return {std::to_string(value), {static_cast<double>(value)}}; }
// Keeps large masks and packed colours positive: 0xFFFFFFFF is logged as 4294967295, not -1. A
// double holds any 32-bit integer exactly, so the value comes back unchanged.
Arg arg(unsigned int value) { return {std::to_string(value), {static_cast<double>(value)}}; }
Arg arg(float value) { return {number(value), {value}}; }
// Enumerations are logged by their number, not by the enumerator's name, so an expected log line
// has to contain the number.
template <class E>
requires std::is_enum_v<E> Arg arg(E value) { return arg(static_cast<int>(value)); }
// Takes object pointers of any type, including `const char*`, because a conversion to `const
// void*` is preferred to one to bool. A string is thus logged as an address and not as its
// characters. The address is kept as a double, which is exact for integers up to 2^53.
Arg arg(const void* pointer) {
  if (!pointer) return {"null", {0.0}};
  char text[16];
  // snprintf cuts the text to fit, so at most 15 characters of the address appear in the log; the
  // number beside it is not cut.
  std::snprintf(text, sizeof text, "%p", pointer);
  return {text, {static_cast<double>(reinterpret_cast<uintptr_t>(pointer))}};
}
// Turns a run of floats into one argument with several numbers: 1, 2, 3 gives the text "(1, 2, 3)"
// and three values. It reads `count` floats from the given address on, so the members must lie
// next to each other in memory.
Arg components(const float* values, int count) {
  Arg result{"(", {}};
  for (int i = 0; i < count; ++i) {
    result.text += (i ? ", " : "") + number(values[i]);
    result.values.push_back(values[i]);
  }
  result.text += ")";
  return result;
}
// A vector is one argument in the log but takes three or four places among the stored numbers, and
// a matrix takes sixteen. Getters that read behind such an argument must count these places.
Arg arg(const Math::igVec3f& v) { return components(&v.x, 3); }
Arg arg(const Math::igVec4f& v) { return components(&v.x, 4); }
Arg arg(const Math::igMatrix44f& m) { return components(m.m, 16); }
// A rate of 60 with an interval of 1 is logged as "(60 Hz, 1)" and kept as 60 and 1, the order in
// which getVideoMode() reads them.
Arg arg(const VideoModeRecord& mode) {
  return {"(" + number(mode.refreshRate) + " Hz, " + number(mode.swapInterval) + ")",
          {mode.refreshRate, static_cast<double>(mode.swapInterval)}};
}

}  // namespace

// Made on first use and handed out by reference, so a test can read or change it directly. The
// same holds for the two maps below.
std::vector<std::string>& RecordingVisualContext::log() {
  static std::vector<std::string> calls;
  return calls;
}

std::map<std::string, std::vector<double>>& RecordingVisualContext::values() {
  static std::map<std::string, std::vector<double>> stored;
  return stored;
}

// Filled by the tests, since no method here writes to it other than clearAll().
std::map<int, int>& RecordingVisualContext::capabilities() {
  static std::map<int, int> answers;
  return answers;
}

// The fixture calls this after creating its context, so that neither an earlier test nor the
// creation itself leaves entries behind.
void RecordingVisualContext::clearAll() {
  log().clear();
  values().clear();
  capabilities().clear();
}

// Does the work for the whole class. setLightCutoff(2, 45) adds the line "setLightCutoff(2, 45)"
// to the log and stores 2 and 45 under "LightCutoff". Since it runs first in the methods below, a
// getter's own call is in the log before its answer is worked out.
void RecordingVisualContext::record(const char* name, std::initializer_list<Arg> args) {
  std::string call = std::string(name) + "(";
  std::vector<double> numbers;
  bool first = true;
  for (const Arg& a : args) {
    call += (first ? "" : ", ") + a.text;
    first = false;
    // Joins the numbers of all arguments into one flat list, so the borders between arguments are
    // lost and a position is all a getter has to go by.
    numbers.insert(numbers.end(), a.values.begin(), a.values.end());
  }
  log().push_back(call + ")");
  // rfind() with position 0 is a test for the prefix, and `name + 3` skips it, making "FogNear" of
  // "setFogNear". The assignment replaces the whole former list. There is one list per property,
  // not per handle or unit, so a later call for another light replaces the values of the first.
  if (std::string(name).rfind("set", 0) == 0) values()[name + 3] = numbers;
}

double RecordingVisualContext::storedValue(const char* property, size_t index) {
  // Uses find() rather than the map's operator[], so that reading a property does not create it. A
  // property never set, or an index behind its last number, reads as 0.
  const auto found = values().find(property);
  if (found == values().end() || index >= found->second.size()) return 0.0;
  return found->second[index];
}

// Rebuilds a value of type T from the stored doubles, starting at `index`. Vectors and matrices
// take as many consecutive places as they have components. Missing numbers read as 0, which gives
// false, a null pointer, a zero vector or the enumerator with value 0.
template <class T>
T RecordingVisualContext::stored(const char* property, size_t index) {
  if constexpr (std::is_pointer_v<T>) {
    // Reverses arg(const void*): the double becomes an integer again and then an address. Nothing
    // checks that the object still exists or has the type T.
    return reinterpret_cast<T>(static_cast<uintptr_t>(storedValue(property, index)));
  } else if constexpr (std::is_same_v<T, Math::igVec3f>) {
    return {stored<float>(property, index), stored<float>(property, index + 1), stored<float>(property, index + 2)};
  } else if constexpr (std::is_same_v<T, Math::igVec4f>) {
    return {stored<float>(property, index), stored<float>(property, index + 1), stored<float>(property, index + 2),
            stored<float>(property, index + 3)};
  } else if constexpr (std::is_same_v<T, Math::igMatrix44f>) {
    Math::igMatrix44f m;
    for (int i = 0; i < 16; ++i) m.m[i] = stored<float>(property, index + i);
    return m;
  } else if constexpr (std::is_same_v<T, bool>) {
    return storedValue(property, index) != 0.0;
  } else {
    // Serves integers, floats and enumerations. Converting to an integer cuts off any fraction
    // that a test may have put into values().
    return static_cast<T>(storedValue(property, index));
  }
}

int RecordingVisualContext::getCapability(IG_GFX_CAPABILITY capability) {
  record("getCapability", {arg(capability)});
  // An unlisted capability answers 0. find() keeps the question itself from adding an entry to the
  // map.
  const auto found = capabilities().find(capability);
  return found == capabilities().end() ? 0 : found->second;
}

int RecordingVisualContext::setVideoMode(const VideoModeRecord& mode) {
  record("setVideoMode", {arg(mode)});
  // The result is fixed, whereas many other methods answer a number that can be set through
  // values().
  return 0;
}

void RecordingVisualContext::getVideoMode(VideoModeRecord& mode) {
  record("getVideoMode", {});
  // The places follow arg(const VideoModeRecord&): the rate at 0, the interval at 1. Without an
  // earlier setVideoMode() both become 0.
  mode.refreshRate = stored<float>("VideoMode", 0);
  mode.swapInterval = stored<int>("VideoMode", 1);
}

int RecordingVisualContext::configure(void* mode) {
  // The mode is an untyped pointer, so the log shows its address and nothing of what it points to.
  record("configure", {arg(mode)});
  return stored<int>("", 0);
}

// Without arguments record() stores an empty list. The getter then finds nothing at index 0 and
// answers 0, even if a test had put a number there before. To make the getter answer something
// else, a test has to fill values() after this call. States B, C and D behave alike under their
// own names.
void RecordingVisualContext::setReservedStateA() { record("setReservedStateA", {}); }

int RecordingVisualContext::getReservedStateA() {
  record("getReservedStateA", {});
  return stored<int>("ReservedStateA", 0);
}

void RecordingVisualContext::setReservedStateB() { record("setReservedStateB", {}); }

int RecordingVisualContext::getReservedStateB() {
  record("getReservedStateB", {});
  return stored<int>("ReservedStateB", 0);
}

void RecordingVisualContext::setReservedStateC() { record("setReservedStateC", {}); }

int RecordingVisualContext::getReservedStateC() {
  record("getReservedStateC", {});
  return stored<int>("ReservedStateC", 0);
}

void RecordingVisualContext::setReservedStateD() { record("setReservedStateD", {}); }

int RecordingVisualContext::getReservedStateD() {
  record("getReservedStateD", {});
  return stored<int>("ReservedStateD", 0);
}

int RecordingVisualContext::createRenderDestination(const RenderDestinationDesc* description) {
  // The description is logged as an address; its fields are not read, so a test cannot check them
  // through the log.
  record("createRenderDestination", {arg(description)});
  return stored<int>("", 0);
}

void RecordingVisualContext::destroyRenderDestination(int handle) { record("destroyRenderDestination", {arg(handle)}); }

void RecordingVisualContext::setRenderDestination(int handle) { record("setRenderDestination", {arg(handle)}); }

// `textureHandle` is logged as an address and nothing is written through it, so the caller's
// variable keeps the value it had.
void RecordingVisualContext::setupRenderDestination(int handle, int* textureHandle) {
  record("setupRenderDestination", {arg(handle), arg(textureHandle)});
}

int RecordingVisualContext::getRenderDestination() {
  record("getRenderDestination", {});
  // Answers the handle last given to setRenderDestination(), or 0 before that.
  return stored<int>("RenderDestination", 0);
}

IG_GFX_RENDERDESTINATION_TYPE RecordingVisualContext::getRenderDestinationType(int handle) {
  record("getRenderDestinationType", {arg(handle)});
  return stored<IG_GFX_RENDERDESTINATION_TYPE>("", 0);
}

int RecordingVisualContext::setRenderDestinationSize(int handle, int width, int height) {
  // Three numbers are kept under "RenderDestinationSize": the handle at 0, the width at 1 and the
  // height at 2.
  record("setRenderDestinationSize", {arg(handle), arg(width), arg(height)});
  return stored<int>("", 0);
}

void RecordingVisualContext::getRenderDestinationSize(int handle, int* width, int* height) {
  // The log names just the handle, not the output pointers. After setRenderDestinationSize(3, 480,
  // 272) the outputs are 480 and 272, whichever handle is asked for.
  record("getRenderDestinationSize", {arg(handle)});
  // Either output may be null when the caller wants just the other one.
  if (width) *width = stored<int>("RenderDestinationSize", 1);
  if (height) *height = stored<int>("RenderDestinationSize", 2);
}

int RecordingVisualContext::getRenderDestinationColorBits(int handle) {
  record("getRenderDestinationColorBits", {arg(handle)});
  return stored<int>("", 0);
}

int RecordingVisualContext::getRenderDestinationAlphaBits(int handle) {
  record("getRenderDestinationAlphaBits", {arg(handle)});
  return stored<int>("", 0);
}

int RecordingVisualContext::getRenderDestinationDepthBits(int handle) {
  record("getRenderDestinationDepthBits", {arg(handle)});
  return stored<int>("", 0);
}

int RecordingVisualContext::getRenderDestinationStencilBits(int handle) {
  record("getRenderDestinationStencilBits", {arg(handle)});
  return stored<int>("", 0);
}

float RecordingVisualContext::getRenderDestinationFloat(int handle) {
  record("getRenderDestinationFloat", {arg(handle)});
  return stored<float>("", 0);
}

int RecordingVisualContext::getDefaultRenderDestination() {
  record("getDefaultRenderDestination", {});
  return stored<int>("", 0);
}

// Keeps the address as a number and takes no reference. The array must stay alive as long as
// something uses the pointer that getVertexArray() answers. The index and strip length arrays are
// handled in the same way.
void RecordingVisualContext::setVertexArray(igVertexArray* array) { record("setVertexArray", {arg(array)}); }

void RecordingVisualContext::setIndexArray(igIndexArray* array) { record("setIndexArray", {arg(array)}); }

igVertexArray* RecordingVisualContext::getVertexArray() {
  record("getVertexArray", {});
  // Gives null when no array was set, and also after setVertexArray(nullptr).
  return stored<igVertexArray*>("VertexArray", 0);
}

igIndexArray* RecordingVisualContext::getIndexArray() {
  record("getIndexArray", {});
  return stored<igIndexArray*>("IndexArray", 0);
}

void RecordingVisualContext::setStripLengthArray(igPrimLengthArray* array) {
  record("setStripLengthArray", {arg(array)});
}

igPrimLengthArray* RecordingVisualContext::getStripLengthArray() {
  record("getStripLengthArray", {});
  return stored<igPrimLengthArray*>("StripLengthArray", 0);
}

void RecordingVisualContext::setColor(const Math::igVec4f& color) { record("setColor", {arg(color)}); }

// Stored under "ColorPacked", apart from "Color": a packed colour does not change what getColor()
// answers, and the other way round.
void RecordingVisualContext::setColorPacked(unsigned int color) { record("setColorPacked", {arg(color)}); }

void RecordingVisualContext::getColor(Math::igVec4f& color) {
  record("getColor", {});
  // The colour is the setter's sole argument, so its four components start at index 0.
  color = stored<Math::igVec4f>("Color", 0);
}

unsigned int RecordingVisualContext::getColorPacked() {
  record("getColorPacked", {});
  return stored<unsigned int>("ColorPacked", 0);
}

void RecordingVisualContext::setGeometryMask(unsigned int mask) { record("setGeometryMask", {arg(mask)}); }

unsigned int RecordingVisualContext::getGeometryMask() {
  record("getGeometryMask", {});
  return stored<unsigned int>("GeometryMask", 0);
}

void RecordingVisualContext::drawPrimitives(IG_GFX_DRAW type, int count, int offset) {
  // The log line is the whole effect. With a type whose value is 3, twelve primitives and no
  // offset it reads "drawPrimitives(3, 12, 0)". The arrays bound at that moment are not part of
  // the line.
  record("drawPrimitives", {arg(type), arg(count), arg(offset)});
}

void RecordingVisualContext::drawPrimitivesWithLengths(IG_GFX_DRAW type, int count, int offset, int firstLength) {
  record("drawPrimitivesWithLengths", {arg(type), arg(count), arg(offset), arg(firstLength)});
}

void RecordingVisualContext::setLightingState(bool on) { record("setLightingState", {arg(on)}); }

bool RecordingVisualContext::getLightingState() {
  record("getLightingState", {});
  return stored<bool>("LightingState", 0);
}

int RecordingVisualContext::createLight(IG_GFX_LIGHT_TYPE type) {
  record("createLight", {arg(type)});
  return stored<int>("", 0);
}

void RecordingVisualContext::destroyLight(int handle) { record("destroyLight", {arg(handle)}); }

bool RecordingVisualContext::setLightState(int handle, bool on) {
  // Keeps the handle at 0 and the switch at 1, where getLightState() looks for it.
  record("setLightState", {arg(handle), arg(on)});
  return stored<bool>("", 0);
}

bool RecordingVisualContext::getLightState(int handle) {
  record("getLightState", {arg(handle)});
  // The handle is logged but not used to choose the answer: after setLightState(1, true) and
  // setLightState(2, false), asking for light 1 gives false.
  return stored<bool>("LightState", 1);
}

IG_GFX_LIGHT_TYPE RecordingVisualContext::getLightType(int handle) {
  record("getLightType", {arg(handle)});
  return stored<IG_GFX_LIGHT_TYPE>("", 0);
}

void RecordingVisualContext::setLightDiffuse(int handle, const Math::igVec4f& color) {
  // For light 2 and the colour (1, 0.5, 0, 1) the stored list is 2, 1, 0.5, 0, 1. The colour
  // therefore starts at index 1, and the ambient and specular colours follow the same pattern.
  record("setLightDiffuse", {arg(handle), arg(color)});
}

void RecordingVisualContext::getLightDiffuse(int handle, Math::igVec4f& color) {
  record("getLightDiffuse", {arg(handle)});
  color = stored<Math::igVec4f>("LightDiffuse", 1);
}

void RecordingVisualContext::setLightAmbient(int handle, const Math::igVec4f& color) {
  record("setLightAmbient", {arg(handle), arg(color)});
}

void RecordingVisualContext::getLightAmbient(int handle, Math::igVec4f& color) {
  record("getLightAmbient", {arg(handle)});
  color = stored<Math::igVec4f>("LightAmbient", 1);
}

void RecordingVisualContext::setLightSpecular(int handle, const Math::igVec4f& color) {
  record("setLightSpecular", {arg(handle), arg(color)});
}

void RecordingVisualContext::getLightSpecular(int handle, Math::igVec4f& color) {
  record("getLightSpecular", {arg(handle)});
  color = stored<Math::igVec4f>("LightSpecular", 1);
}

void RecordingVisualContext::setLightPosition(int handle, const Math::igVec3f& position) {
  record("setLightPosition", {arg(handle), arg(position)});
}

void RecordingVisualContext::getLightPosition(int handle, Math::igVec3f& position) {
  record("getLightPosition", {arg(handle)});
  // Reads the indexes 1 to 3, since the handle comes first. Direction and attenuation are laid out
  // alike.
  position = stored<Math::igVec3f>("LightPosition", 1);
}

void RecordingVisualContext::setLightDirection(int handle, const Math::igVec3f& direction) {
  record("setLightDirection", {arg(handle), arg(direction)});
}

void RecordingVisualContext::getLightDirection(int handle, Math::igVec3f& direction) {
  record("getLightDirection", {arg(handle)});
  direction = stored<Math::igVec3f>("LightDirection", 1);
}

void RecordingVisualContext::setLightCutoff(int handle, float degrees) {
  record("setLightCutoff", {arg(handle), arg(degrees)});
}

float RecordingVisualContext::getLightCutoff(int handle) {
  record("getLightCutoff", {arg(handle)});
  // The angle lies behind the handle; index 0 would answer the handle as if it were an angle.
  return stored<float>("LightCutoff", 1);
}

void RecordingVisualContext::setLightFalloff(int handle, float exponent) {
  record("setLightFalloff", {arg(handle), arg(exponent)});
}

float RecordingVisualContext::getLightFalloff(int handle) {
  record("getLightFalloff", {arg(handle)});
  return stored<float>("LightFalloff", 1);
}

void RecordingVisualContext::setLightAttenuation(int handle, const Math::igVec3f& attenuation) {
  record("setLightAttenuation", {arg(handle), arg(attenuation)});
}

void RecordingVisualContext::getLightAttenuation(int handle, Math::igVec3f& attenuation) {
  record("getLightAttenuation", {arg(handle)});
  attenuation = stored<Math::igVec3f>("LightAttenuation", 1);
}

// Material properties carry no handle, so their values start at index 0, unlike those of the
// lights.
void RecordingVisualContext::setMaterialShininess(float shininess) { record("setMaterialShininess", {arg(shininess)}); }

float RecordingVisualContext::getMaterialShininess() {
  record("getMaterialShininess", {});
  return stored<float>("MaterialShininess", 0);
}

void RecordingVisualContext::setMaterialMode(IG_GFX_MATERIAL_COMPONENT mode) { record("setMaterialMode", {arg(mode)}); }

IG_GFX_MATERIAL_COMPONENT RecordingVisualContext::getMaterialMode() {
  record("getMaterialMode", {});
  return stored<IG_GFX_MATERIAL_COMPONENT>("MaterialMode", 0);
}

void RecordingVisualContext::setMaterialDiffuse(const Math::igVec4f& color) {
  record("setMaterialDiffuse", {arg(color)});
}

void RecordingVisualContext::getMaterialDiffuse(Math::igVec4f& color) {
  record("getMaterialDiffuse", {});
  color = stored<Math::igVec4f>("MaterialDiffuse", 0);
}

void RecordingVisualContext::setMaterialEmission(const Math::igVec4f& color) {
  record("setMaterialEmission", {arg(color)});
}

void RecordingVisualContext::getMaterialEmission(Math::igVec4f& color) {
  record("getMaterialEmission", {});
  color = stored<Math::igVec4f>("MaterialEmission", 0);
}

void RecordingVisualContext::setMaterialAmbient(const Math::igVec4f& color) {
  record("setMaterialAmbient", {arg(color)});
}

void RecordingVisualContext::getMaterialAmbient(Math::igVec4f& color) {
  record("getMaterialAmbient", {});
  color = stored<Math::igVec4f>("MaterialAmbient", 0);
}

void RecordingVisualContext::setMaterialSpecular(const Math::igVec4f& color) {
  record("setMaterialSpecular", {arg(color)});
}

void RecordingVisualContext::getMaterialSpecular(Math::igVec4f& color) {
  record("getMaterialSpecular", {});
  color = stored<Math::igVec4f>("MaterialSpecular", 0);
}

// A property of its own: switching it leaves the stored specular colour alone, and setMaterial()
// does not touch the switch.
void RecordingVisualContext::setMaterialSpecularState(bool on) { record("setMaterialSpecularState", {arg(on)}); }

bool RecordingVisualContext::getMaterialSpecularState() {
  record("getMaterialSpecularState", {});
  return stored<bool>("MaterialSpecularState", 0);
}

void RecordingVisualContext::setMaterial(const Math::igVec4f& ambient, const Math::igVec4f& diffuse,
                                         const Math::igVec4f& specular, const Math::igVec4f& emission,
                                         float shininess) {
  // Logs one line for the whole material and keeps 17 numbers under "Material", four colours and
  // the shininess. The five component entries are then written directly, so the log shows no calls
  // of the single setters. Whichever was called last, this method or a single setter, decides what
  // a component getter answers.
  record("setMaterial", {arg(ambient), arg(diffuse), arg(specular), arg(emission), arg(shininess)});
  // The component getters answer what the whole material set.
  values()["MaterialAmbient"] = arg(ambient).values;
  values()["MaterialDiffuse"] = arg(diffuse).values;
  values()["MaterialSpecular"] = arg(specular).values;
  values()["MaterialEmission"] = arg(emission).values;
  values()["MaterialShininess"] = arg(shininess).values;
}

void RecordingVisualContext::setNormalizeNormalsState(bool on) { record("setNormalizeNormalsState", {arg(on)}); }

bool RecordingVisualContext::getNormalizeNormalsState() {
  record("getNormalizeNormalsState", {});
  return stored<bool>("NormalizeNormalsState", 0);
}

void RecordingVisualContext::setSceneAmbientColor(const Math::igVec4f& color) {
  record("setSceneAmbientColor", {arg(color)});
}

void RecordingVisualContext::getSceneAmbientColor(Math::igVec4f& color) {
  record("getSceneAmbientColor", {});
  color = stored<Math::igVec4f>("SceneAmbientColor", 0);
}

void RecordingVisualContext::setTextureState(int unit, bool on) { record("setTextureState", {arg(unit), arg(on)}); }

bool RecordingVisualContext::getTextureState(int unit) {
  record("getTextureState", {arg(unit)});
  // The unit is at index 0 and the switch at 1. Units share the one entry, so the answer belongs
  // to the unit set last.
  return stored<bool>("TextureState", 1);
}

int RecordingVisualContext::createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format,
                                          IG_GFX_TEXTURE_SOURCE source, IG_GFX_TEXTURE_MODE mode, int levelCount) {
  // No texture is made; the log keeps the arguments in the order of the parameter list, with
  // format, source and mode as numbers.
  record("createTexture", {arg(width), arg(height), arg(format), arg(source), arg(mode), arg(levelCount)});
  return stored<int>("", 0);
}

// The output parameters are unnamed and stay as they were, so a caller has to give them values
// before the call if it reads them afterwards.
void RecordingVisualContext::getTextureInfo(int handle, int&, int&, IG_GFX_TEXTURE_FORMAT&, IG_GFX_TEXTURE_SOURCE&,
                                            IG_GFX_TEXTURE_MODE&) {
  record("getTextureInfo", {arg(handle)});
}

void RecordingVisualContext::reservedTextureOperation() { record("reservedTextureOperation", {}); }

bool RecordingVisualContext::bindTexture(int handle, int unit) {
  // The name does not begin with "set", so record() adds the log line but keeps no values for a
  // getter.
  record("bindTexture", {arg(handle), arg(unit)});
  return stored<bool>("", 0);
}

bool RecordingVisualContext::updateTexture(int handle) {
  record("updateTexture", {arg(handle)});
  return stored<bool>("", 0);
}

int RecordingVisualContext::getBoundTexture() {
  record("getBoundTexture", {});
  return stored<int>("", 0);
}

void RecordingVisualContext::unloadTexture(int handle) { record("unloadTexture", {arg(handle)}); }

void RecordingVisualContext::destroyTexture(int handle) { record("destroyTexture", {arg(handle)}); }

bool RecordingVisualContext::setTextureImageDefault(int handle, igImage* image) {
  // Stored under "TextureImageDefault", a different entry from the one that getTextureImage()
  // reads.
  record("setTextureImageDefault", {arg(handle), arg(image)});
  return stored<bool>("", 0);
}

bool RecordingVisualContext::setTextureImage(int handle, igImage* image, int level) {
  // Keeps the handle, the image's address and the level in that order. The image is neither copied
  // nor counted as a reference.
  record("setTextureImage", {arg(handle), arg(image), arg(level)});
  return stored<bool>("", 0);
}

int RecordingVisualContext::reservedTextureQuery() {
  record("reservedTextureQuery", {});
  return stored<int>("", 0);
}

igImage* RecordingVisualContext::getTextureImage(int handle) {
  record("getTextureImage", {arg(handle)});
  // Index 1 is the image's address. It is the image of the last setTextureImage() call, for
  // whatever texture and level that was.
  return stored<igImage*>("TextureImage", 1);
}

void RecordingVisualContext::setTextureWrap(int handle, IG_GFX_TEXTURE_WRAP s, IG_GFX_TEXTURE_WRAP t) {
  record("setTextureWrap", {arg(handle), arg(s), arg(t)});
}

void RecordingVisualContext::getTextureWrap(int handle, IG_GFX_TEXTURE_WRAP& s, IG_GFX_TEXTURE_WRAP& t) {
  record("getTextureWrap", {arg(handle)});
  // The handle takes index 0, so the two wrap modes are at 1 and 2.
  s = stored<IG_GFX_TEXTURE_WRAP>("TextureWrap", 1);
  t = stored<IG_GFX_TEXTURE_WRAP>("TextureWrap", 2);
}

void RecordingVisualContext::setTextureMinFilter(int handle, IG_GFX_TEXTURE_FILTER filter) {
  record("setTextureMinFilter", {arg(handle), arg(filter)});
}

IG_GFX_TEXTURE_FILTER RecordingVisualContext::getTextureMinFilter(int handle) {
  record("getTextureMinFilter", {arg(handle)});
  // The smaller and larger filters have separate entries, each with the handle first and the
  // filter second.
  return stored<IG_GFX_TEXTURE_FILTER>("TextureMinFilter", 1);
}

void RecordingVisualContext::setTextureMagFilter(int handle, IG_GFX_TEXTURE_FILTER filter) {
  record("setTextureMagFilter", {arg(handle), arg(filter)});
}

IG_GFX_TEXTURE_FILTER RecordingVisualContext::getTextureMagFilter(int handle) {
  record("getTextureMagFilter", {arg(handle)});
  return stored<IG_GFX_TEXTURE_FILTER>("TextureMagFilter", 1);
}

bool RecordingVisualContext::bindTextureWithParameters(int handle, int unit, IG_GFX_TEXTURE_WRAP wrapS,
                                                       IG_GFX_TEXTURE_WRAP wrapT, IG_GFX_TEXTURE_FILTER minFilter,
                                                       IG_GFX_TEXTURE_FILTER magFilter) {
  // The wrap modes and filters appear in the log line alone; getTextureWrap() and the filter
  // getters go on answering what their own setters stored.
  record("bindTextureWithParameters", {arg(handle), arg(unit), arg(wrapS), arg(wrapT), arg(minFilter), arg(magFilter)});
  return stored<bool>("", 0);
}

int RecordingVisualContext::reservedTextureQuery2() {
  record("reservedTextureQuery2", {});
  return stored<int>("", 0);
}

void RecordingVisualContext::setGlobalTextureWrap(IG_GFX_TEXTURE_WRAP u, IG_GFX_TEXTURE_WRAP v, int unit) {
  // Here the unit comes last, so the modes are at 0 and 1. This differs from setTextureWrap(),
  // where the handle comes first and moves them up by one.
  record("setGlobalTextureWrap", {arg(u), arg(v), arg(unit)});
}

void RecordingVisualContext::getGlobalTextureWrap(IG_GFX_TEXTURE_WRAP& u, IG_GFX_TEXTURE_WRAP& v, int unit) {
  record("getGlobalTextureWrap", {arg(unit)});
  u = stored<IG_GFX_TEXTURE_WRAP>("GlobalTextureWrap", 0);
  v = stored<IG_GFX_TEXTURE_WRAP>("GlobalTextureWrap", 1);
}

void RecordingVisualContext::setGlobalTextureFilter(IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter,
                                                    int unit) {
  record("setGlobalTextureFilter", {arg(minFilter), arg(magFilter), arg(unit)});
}

void RecordingVisualContext::getGlobalTextureFilter(IG_GFX_TEXTURE_FILTER& minFilter, IG_GFX_TEXTURE_FILTER& magFilter,
                                                    int unit) {
  record("getGlobalTextureFilter", {arg(unit)});
  // Reads the two filters from the front of the list. The stored unit at index 2 is not compared
  // with the one asked for.
  minFilter = stored<IG_GFX_TEXTURE_FILTER>("GlobalTextureFilter", 0);
  magFilter = stored<IG_GFX_TEXTURE_FILTER>("GlobalTextureFilter", 1);
}

void RecordingVisualContext::setTextureBind1_5(const char* logicalName, int hashValue, int unit) {
  // The name is logged and stored as an address, not as text. Two equal names at different
  // addresses give different log lines.
  record("setTextureBind1_5", {arg(logicalName), arg(hashValue), arg(unit)});
}

void RecordingVisualContext::getTextureBind1_5(const char*& logicalName, int& hashValue, int unit) {
  record("getTextureBind1_5", {arg(unit)});
  // Answers the very pointer that was set, so the characters must still exist when the caller
  // reads them.
  logicalName = stored<const char*>("TextureBind1_5", 0);
  hashValue = stored<int>("TextureBind1_5", 1);
}

void RecordingVisualContext::setPixelPipelineMode(IG_GFX_PIXEL_PIPELINE_MODE mode) {
  record("setPixelPipelineMode", {arg(mode)});
}

IG_GFX_PIXEL_PIPELINE_MODE RecordingVisualContext::getPixelPipelineMode() {
  record("getPixelPipelineMode", {});
  return stored<IG_GFX_PIXEL_PIPELINE_MODE>("PixelPipelineMode", 0);
}

void RecordingVisualContext::setTextureFunction(int unit, IG_GFX_TEXTURE_FUNCTION_PSP function) {
  record("setTextureFunction", {arg(unit), arg(function)});
}

IG_GFX_TEXTURE_FUNCTION_PSP RecordingVisualContext::getTextureFunction(int unit) {
  record("getTextureFunction", {arg(unit)});
  // The unit comes first in setTextureFunction(), so the function is at index 1.
  return stored<IG_GFX_TEXTURE_FUNCTION_PSP>("TextureFunction", 1);
}

void RecordingVisualContext::setTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP source, int index) {
  record("setTextureCoordSource", {arg(unit), arg(source), arg(index)});
}

void RecordingVisualContext::getTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP& source, int& index) {
  record("getTextureCoordSource", {arg(unit)});
  // Source and index follow the unit, at 1 and 2.
  source = stored<IG_GFX_TEXTURE_COORD_SOURCE_PSP>("TextureCoordSource", 1);
  index = stored<int>("TextureCoordSource", 2);
}

void RecordingVisualContext::setBlendingState(bool on) { record("setBlendingState", {arg(on)}); }

bool RecordingVisualContext::getBlendingState() {
  record("getBlendingState", {});
  return stored<bool>("BlendingState", 0);
}

void RecordingVisualContext::setBlendFunction(IG_GFX_BLENDING_FUNCTION source, IG_GFX_BLENDING_FUNCTION destination) {
  record("setBlendFunction", {arg(source), arg(destination)});
}

void RecordingVisualContext::getBlendFunction(IG_GFX_BLENDING_FUNCTION& source, IG_GFX_BLENDING_FUNCTION& destination) {
  record("getBlendFunction", {});
  // Both factors come from a single setBlendFunction() call, so they always belong together;
  // without one, both are the enumerator with value 0.
  source = stored<IG_GFX_BLENDING_FUNCTION>("BlendFunction", 0);
  destination = stored<IG_GFX_BLENDING_FUNCTION>("BlendFunction", 1);
}

void RecordingVisualContext::setStencilState(bool on) { record("setStencilState", {arg(on)}); }

bool RecordingVisualContext::getStencilState() {
  record("getStencilState", {});
  return stored<bool>("StencilState", 0);
}

void RecordingVisualContext::setStencilReference(unsigned int reference) {
  record("setStencilReference", {arg(reference)});
}

unsigned int RecordingVisualContext::getStencilReference() {
  record("getStencilReference", {});
  return stored<unsigned int>("StencilReference", 0);
}

void RecordingVisualContext::setStencilFunction(IG_GFX_STENCIL_FUNCTION function) {
  record("setStencilFunction", {arg(function)});
}

IG_GFX_STENCIL_FUNCTION RecordingVisualContext::getStencilFunction() {
  record("getStencilFunction", {});
  return stored<IG_GFX_STENCIL_FUNCTION>("StencilFunction", 0);
}

void RecordingVisualContext::setStencilOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                                                  IG_GFX_STENCIL_OPERATION depthFail) {
  // The order is fail, depth pass, depth fail. getStencilOperations() reads the same three places,
  // so a change of order here has to be made there too.
  record("setStencilOperations", {arg(fail), arg(depthPass), arg(depthFail)});
}

void RecordingVisualContext::getStencilOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                                                  IG_GFX_STENCIL_OPERATION& depthFail) {
  record("getStencilOperations", {});
  fail = stored<IG_GFX_STENCIL_OPERATION>("StencilOperations", 0);
  depthPass = stored<IG_GFX_STENCIL_OPERATION>("StencilOperations", 1);
  depthFail = stored<IG_GFX_STENCIL_OPERATION>("StencilOperations", 2);
}

void RecordingVisualContext::setStencilMask(unsigned int mask) { record("setStencilMask", {arg(mask)}); }

unsigned int RecordingVisualContext::getStencilMask() {
  record("getStencilMask", {});
  return stored<unsigned int>("StencilMask", 0);
}

// Kept apart from "StencilMask", so setting one of the two masks does not change the other.
void RecordingVisualContext::setStencilWriteMask(unsigned int mask) { record("setStencilWriteMask", {arg(mask)}); }

unsigned int RecordingVisualContext::getStencilWriteMask() {
  record("getStencilWriteMask", {});
  return stored<unsigned int>("StencilWriteMask", 0);
}

int RecordingVisualContext::copyRenderDestinationToTexture(int destination, int texture, int sourceX, int sourceY,
                                                           int width, int height, int destinationX, int destinationY) {
  // Eight plain numbers with both positions and the size; no pixels are moved.
  record("copyRenderDestinationToTexture", {arg(destination), arg(texture), arg(sourceX), arg(sourceY), arg(width),
                                            arg(height), arg(destinationX), arg(destinationY)});
  return stored<int>("", 0);
}

int RecordingVisualContext::copyRenderDestinationToImage(int destination, igImage* image, int sourceX, int sourceY,
                                                         int width, int height) {
  // The image is logged by its address and its contents are left as they are.
  record("copyRenderDestinationToImage",
         {arg(destination), arg(image), arg(sourceX), arg(sourceY), arg(width), arg(height)});
  return stored<int>("", 0);
}

// The scene calls leave just their log lines. Nothing here checks that a scene is open, so a test
// has to compare the order of the lines to see whether begin and end match.
void RecordingVisualContext::beginScene() { record("beginScene", {}); }

void RecordingVisualContext::endScene() { record("endScene", {}); }

void RecordingVisualContext::flush() { record("flush", {}); }

// The flags are logged as one decimal number: with bits 0 and 2 set the line is "clear(5)".
void RecordingVisualContext::clear(int flags) { record("clear", {arg(flags)}); }

void RecordingVisualContext::setClearColor(const Math::igVec4f& color) { record("setClearColor", {arg(color)}); }

// Does not change the entry that getClearColor() reads, as the packed colour has one of its own.
void RecordingVisualContext::setClearColorPacked(unsigned int color) { record("setClearColorPacked", {arg(color)}); }

void RecordingVisualContext::getClearColor(Math::igVec4f& color) {
  record("getClearColor", {});
  color = stored<Math::igVec4f>("ClearColor", 0);
}

unsigned int RecordingVisualContext::getClearColorPacked() {
  record("getClearColorPacked", {});
  return stored<unsigned int>("ClearColorPacked", 0);
}

void RecordingVisualContext::setClearDepth(float depth) { record("setClearDepth", {arg(depth)}); }

float RecordingVisualContext::getClearDepth() {
  record("getClearDepth", {});
  return stored<float>("ClearDepth", 0);
}

void RecordingVisualContext::setClearStencil(unsigned int stencil) { record("setClearStencil", {arg(stencil)}); }

unsigned int RecordingVisualContext::getClearStencil() {
  record("getClearStencil", {});
  return stored<unsigned int>("ClearStencil", 0);
}

void RecordingVisualContext::setViewport(int x, int y, int width, int height, float nearDepth, float farDepth) {
  // Keeps six numbers, for example 0, 0, 480, 272, 0, 1. Both viewport getters read this entry:
  // getViewport() the first four, getViewportWithDepth() all six.
  record("setViewport", {arg(x), arg(y), arg(width), arg(height), arg(nearDepth), arg(farDepth)});
}

void RecordingVisualContext::getViewport(int& x, int& y, int& width, int& height) {
  record("getViewport", {});
  x = stored<int>("Viewport", 0);
  y = stored<int>("Viewport", 1);
  width = stored<int>("Viewport", 2);
  height = stored<int>("Viewport", 3);
}

void RecordingVisualContext::getViewportWithDepth(int& x, int& y, int& width, int& height, float& nearDepth,
                                                  float& farDepth) {
  record("getViewportWithDepth", {});
  // Uses the key "Viewport" although the method's own name is longer, because there is one setter
  // for both getters.
  x = stored<int>("Viewport", 0);
  y = stored<int>("Viewport", 1);
  width = stored<int>("Viewport", 2);
  height = stored<int>("Viewport", 3);
  nearDepth = stored<float>("Viewport", 4);
  farDepth = stored<float>("Viewport", 5);
}

void RecordingVisualContext::setScissor(int x, int y, int width, int height) {
  record("setScissor", {arg(x), arg(y), arg(width), arg(height)});
}

void RecordingVisualContext::getScissor(int& x, int& y, int& width, int& height) {
  record("getScissor", {});
  x = stored<int>("Scissor", 0);
  y = stored<int>("Scissor", 1);
  width = stored<int>("Scissor", 2);
  height = stored<int>("Scissor", 3);
}

void RecordingVisualContext::setScissorType(IG_GFX_SCISSOR_TYPE type) {
  record("setScissorType", {arg(type)});
  // The base class gets the call as well, so its own handling of the scissor type still takes
  // place. Recording comes first, which puts this line ahead of any calls that the base class
  // might make in turn.
  igVisualContext::setScissorType(type);
}

int RecordingVisualContext::createRenderList() {
  record("createRenderList", {});
  return stored<int>("", 0);
}

void RecordingVisualContext::destroyRenderList(int handle) { record("destroyRenderList", {arg(handle)}); }

// Calls made between beginRenderList() and endRenderList() are logged and stored at once like
// others; they are not held back for the list.
void RecordingVisualContext::beginRenderList(int handle) { record("beginRenderList", {arg(handle)}); }

int RecordingVisualContext::endRenderList() {
  record("endRenderList", {});
  return stored<int>("", 0);
}

int RecordingVisualContext::callRenderList(int handle) {
  // Logs the call of the list but does not repeat the calls that were made while the list was
  // being recorded.
  record("callRenderList", {arg(handle)});
  return stored<int>("", 0);
}

void RecordingVisualContext::reserveMatrixStack(int stack, int count) {
  record("reserveMatrixStack", {arg(stack), arg(count)});
}

int RecordingVisualContext::getMatrixStackCapacity(int stack) {
  record("getMatrixStackCapacity", {arg(stack)});
  return stored<int>("", 0);
}

// No stack is kept. Pushing and popping leave the stored matrix alone, so after a push, a
// setMatrix() and a pop, getMatrix() still answers the matrix that was set last.
void RecordingVisualContext::pushMatrix(int stack) { record("pushMatrix", {arg(stack)}); }

void RecordingVisualContext::popMatrix(int stack) { record("popMatrix", {arg(stack)}); }

void RecordingVisualContext::setMatrix(int stack, const Math::igMatrix44f& m) {
  // Stores 17 numbers: the stack at index 0 and the matrix elements at 1 to 16.
  record("setMatrix", {arg(stack), arg(m)});
}

void RecordingVisualContext::pushAndPreMultiplyMatrix(int stack, const Math::igMatrix44f& m) {
  // This and the three multiplying methods below log the matrix they are given but compute no
  // product. They store nothing, so the answer of getMatrix() does not change.
  record("pushAndPreMultiplyMatrix", {arg(stack), arg(m)});
}

void RecordingVisualContext::pushAndMultiplyMatrix(int stack, const Math::igMatrix44f& m) {
  record("pushAndMultiplyMatrix", {arg(stack), arg(m)});
}

void RecordingVisualContext::preMultiplyMatrix(int stack, const Math::igMatrix44f& m) {
  record("preMultiplyMatrix", {arg(stack), arg(m)});
}

void RecordingVisualContext::multiplyMatrix(int stack, const Math::igMatrix44f& m) {
  record("multiplyMatrix", {arg(stack), arg(m)});
}

void RecordingVisualContext::getMatrix(int stack, Math::igMatrix44f& m) {
  record("getMatrix", {arg(stack)});
  // Starts behind the stack number. The stacks share one entry, so the matrix is that of the last
  // setMatrix() call on any of them; without such a call it is all zeros, not the identity.
  m = stored<Math::igMatrix44f>("Matrix", 1);
}

Math::igMatrix44f* RecordingVisualContext::getMatrixPointer(int stack) {
  record("getMatrixPointer", {arg(stack)});
  return stored<Math::igMatrix44f*>("", 0);
}

void RecordingVisualContext::setTextureMatrixState(int unit, bool on) {
  record("setTextureMatrixState", {arg(unit), arg(on)});
}

bool RecordingVisualContext::getTextureMatrixState(int unit) {
  record("getTextureMatrixState", {arg(unit)});
  // The unit is at 0 and the switch at 1, as in getTextureState().
  return stored<bool>("TextureMatrixState", 1);
}

void RecordingVisualContext::setVertexBlendState(bool on) { record("setVertexBlendState", {arg(on)}); }

bool RecordingVisualContext::getVertexBlendState() {
  record("getVertexBlendState", {});
  return stored<bool>("VertexBlendState", 0);
}

void RecordingVisualContext::reservedRenderStateOperation() { record("reservedRenderStateOperation", {}); }

void RecordingVisualContext::setAlphaTestState(bool on) { record("setAlphaTestState", {arg(on)}); }

bool RecordingVisualContext::getAlphaTestState() {
  record("getAlphaTestState", {});
  return stored<bool>("AlphaTestState", 0);
}

void RecordingVisualContext::setAlphaFunction(IG_GFX_ALPHA_FUNCTION function) {
  record("setAlphaFunction", {arg(function)});
}

IG_GFX_ALPHA_FUNCTION RecordingVisualContext::getAlphaFunction() {
  record("getAlphaFunction", {});
  return stored<IG_GFX_ALPHA_FUNCTION>("AlphaFunction", 0);
}

// A float widens to a double without loss, so the getter answers exactly the reference that was
// set, even where the log shows a rounded one.
void RecordingVisualContext::setAlphaReference(float reference) { record("setAlphaReference", {arg(reference)}); }

float RecordingVisualContext::getAlphaReference() {
  record("getAlphaReference", {});
  return stored<float>("AlphaReference", 0);
}

void RecordingVisualContext::setClippingState(bool on) { record("setClippingState", {arg(on)}); }

bool RecordingVisualContext::getClippingState() {
  record("getClippingState", {});
  return stored<bool>("ClippingState", 0);
}

void RecordingVisualContext::setColorMask(bool red, bool green, bool blue, bool alpha) {
  // Each channel takes one place, so a mask with alpha off is logged as "setColorMask(true, true,
  // true, false)" and kept as 1, 1, 1, 0.
  record("setColorMask", {arg(red), arg(green), arg(blue), arg(alpha)});
}

void RecordingVisualContext::getColorMask(bool& red, bool& green, bool& blue, bool& alpha) {
  record("getColorMask", {});
  red = stored<bool>("ColorMask", 0);
  green = stored<bool>("ColorMask", 1);
  blue = stored<bool>("ColorMask", 2);
  alpha = stored<bool>("ColorMask", 3);
}

void RecordingVisualContext::setShadingMode(IG_GFX_SHADING_MODE mode) { record("setShadingMode", {arg(mode)}); }

IG_GFX_SHADING_MODE RecordingVisualContext::getShadingMode() {
  record("getShadingMode", {});
  return stored<IG_GFX_SHADING_MODE>("ShadingMode", 0);
}

// The switch and the mode set below are separate entries: choosing a mode does not turn culling
// on.
void RecordingVisualContext::setCullFaceState(bool on) { record("setCullFaceState", {arg(on)}); }

bool RecordingVisualContext::getCullFaceState() {
  record("getCullFaceState", {});
  return stored<bool>("CullFaceState", 0);
}

void RecordingVisualContext::setCullFaceMode(IG_GFX_CULL_FACE_MODE mode) { record("setCullFaceMode", {arg(mode)}); }

IG_GFX_CULL_FACE_MODE RecordingVisualContext::getCullFaceMode() {
  record("getCullFaceMode", {});
  return stored<IG_GFX_CULL_FACE_MODE>("CullFaceMode", 0);
}

void RecordingVisualContext::setDepthTestState(bool on) { record("setDepthTestState", {arg(on)}); }

bool RecordingVisualContext::getDepthTestState() {
  record("getDepthTestState", {});
  // Before the first setDepthTestState() this answers false, because a missing entry reads as 0;
  // no other starting state is imitated.
  return stored<bool>("DepthTestState", 0);
}

void RecordingVisualContext::setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION function) {
  record("setDepthFunction", {arg(function)});
}

IG_GFX_DEPTH_TEST_FUNCTION RecordingVisualContext::getDepthFunction() {
  record("getDepthFunction", {});
  return stored<IG_GFX_DEPTH_TEST_FUNCTION>("DepthFunction", 0);
}

void RecordingVisualContext::setDepthWriteState(bool on) { record("setDepthWriteState", {arg(on)}); }

bool RecordingVisualContext::getDepthWriteState() {
  record("getDepthWriteState", {});
  return stored<bool>("DepthWriteState", 0);
}

void RecordingVisualContext::setRenderMode(IG_GFX_RENDER_MODE mode) { record("setRenderMode", {arg(mode)}); }

IG_GFX_RENDER_MODE RecordingVisualContext::getRenderMode() {
  record("getRenderMode", {});
  return stored<IG_GFX_RENDER_MODE>("RenderMode", 0);
}

void RecordingVisualContext::setFogState(bool on) { record("setFogState", {arg(on)}); }

bool RecordingVisualContext::getFogState() {
  record("getFogState", {});
  return stored<bool>("FogState", 0);
}

// Fog density, mode, colour and distances are kept one by one whether fog is on or not, so their
// order relative to setFogState() has no effect on the getters.
void RecordingVisualContext::setFogDensity(float density) { record("setFogDensity", {arg(density)}); }

float RecordingVisualContext::getFogDensity() {
  record("getFogDensity", {});
  return stored<float>("FogDensity", 0);
}

void RecordingVisualContext::setFogMode(IG_GFX_FOG_MODE mode) { record("setFogMode", {arg(mode)}); }

IG_GFX_FOG_MODE RecordingVisualContext::getFogMode() {
  record("getFogMode", {});
  return stored<IG_GFX_FOG_MODE>("FogMode", 0);
}

void RecordingVisualContext::setFogColor(const Math::igVec4f& color) { record("setFogColor", {arg(color)}); }

void RecordingVisualContext::getFogColor(Math::igVec4f& color) {
  record("getFogColor", {});
  // All four components are read from index 0, alpha included.
  color = stored<Math::igVec4f>("FogColor", 0);
}

void RecordingVisualContext::setFogNear(float distance) { record("setFogNear", {arg(distance)}); }

float RecordingVisualContext::getFogNear() {
  record("getFogNear", {});
  return stored<float>("FogNear", 0);
}

void RecordingVisualContext::setFogFar(float distance) { record("setFogFar", {arg(distance)}); }

float RecordingVisualContext::getFogFar() {
  record("getFogFar", {});
  return stored<float>("FogFar", 0);
}

int RecordingVisualContext::reservedHandleOperationA() {
  record("reservedHandleOperationA", {});
  return stored<int>("", 0);
}

int RecordingVisualContext::reservedHandleOperationB() {
  record("reservedHandleOperationB", {});
  return stored<int>("", 0);
}

bool RecordingVisualContext::hasHandlePool(int kind) {
  record("hasHandlePool", {arg(kind)});
  return stored<bool>("", 0);
}

void RecordingVisualContext::reservedHandleOperationC() { record("reservedHandleOperationC", {}); }

float RecordingVisualContext::getHandlePoolUsage(int kind) {
  record("getHandlePoolUsage", {arg(kind)});
  return stored<float>("", 0);
}

// The eight pointers are unnamed, so they are neither logged nor written through. Callers keep
// whatever values their variables held.
void RecordingVisualContext::getHandlePoolSizes(unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                                                unsigned int*, unsigned int*, unsigned int*, unsigned int*) {
  record("getHandlePoolSizes", {});
}

void RecordingVisualContext::updateFrameStatistics(float frameSeconds) {
  record("updateFrameStatistics", {arg(frameSeconds)});
}

void RecordingVisualContext::drawFrameRateText(int x, int y, const char* text) {
  // The text is logged as an address, so a test can check the position in the log line but not the
  // words.
  record("drawFrameRateText", {arg(x), arg(y), arg(text)});
}

void RecordingVisualContext::reservedDriverOperationA() { record("reservedDriverOperationA", {}); }

void RecordingVisualContext::reservedDriverOperationB() { record("reservedDriverOperationB", {}); }

void RecordingVisualContext::reservedOperationA() { record("reservedOperationA", {}); }

int RecordingVisualContext::reservedQuery() {
  record("reservedQuery", {});
  return stored<int>("", 0);
}

void RecordingVisualContext::setVertexPipelineMode(IG_GFX_VERTEX_PIPELINE_MODE mode) {
  record("setVertexPipelineMode", {arg(mode)});
}

IG_GFX_VERTEX_PIPELINE_MODE RecordingVisualContext::getVertexPipelineMode() {
  record("getVertexPipelineMode", {});
  return stored<IG_GFX_VERTEX_PIPELINE_MODE>("VertexPipelineMode", 0);
}

void RecordingVisualContext::setDitherState(bool on) {
  record("setDitherState", {arg(on)});
  // Hands the switch on to the base class after recording it, so the base class's own dither
  // handling is not cut off by this override.
  igVisualContext::setDitherState(on);
}

bool RecordingVisualContext::setTextureVideoBuffer(int handle, void* address) {
  // The name begins with "set", so handle and address are also kept, under "TextureVideoBuffer".
  // No getter here reads them, but a test can find them in values().
  record("setTextureVideoBuffer", {arg(handle), arg(address)});
  return stored<bool>("", 0);
}

void RecordingVisualContext::setVertexArray2(igVertexArray2* array, int stream) {
  // Stored under "VertexArray2" with the array at 0 and the stream at 1, so getVertexArray() is
  // not affected. The base class then receives the same array and stream.
  record("setVertexArray2", {arg(array), arg(stream)});
  igVisualContext::setVertexArray2(array, stream);
}

}  // namespace Gap::Gfx
