/*
 * Registers the abstract window class, points its meta object at igPSPWindow as the class to
 * create in its place, and gives the reserved virtual operations default bodies that do nothing or
 * return a constant.
 */
#include "engine/core/io/igWindow.h"

#include "engine/core/io/igPSPWindow.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupWindowFields() { igWindow::_Meta->_abstractProxy = &igProxyTo<igPSPWindow>; }

}  // namespace

IG_DEFINE_META(igWindow, igEventProducer, .abstract = true, .fieldSetup = &setupWindowFields,
               .libraryGuard = &igCoreLibraryGuard)

void igWindow::reservedWindowOperationA() {}
int igWindow::reservedWindowQueryA() { return 0; }
void igWindow::reservedWindowOperationB() {}
void igWindow::reservedWindowOperationC() {}
// Unlike the other reserved queries, this one answers 1 by default.
int igWindow::reservedWindowQueryB() { return 1; }
int igWindow::reservedWindowQueryC() { return 0; }
int igWindow::reservedWindowQueryD() { return 0; }

}  // namespace Gap::Core
