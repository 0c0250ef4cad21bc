/*
 * Records each read and resume as an XML text entry, then writes the entries to a file on request.
 * The read and resume overrides run the base scheduler first and pass the descriptor to logEvent,
 * which formats its current state and appends the text to `_lineList`. writeLog later walks that
 * list in order and leaves it unchanged. File names are escaped on the way in, so stored entries
 * are written out as they are.
 */
#include "engine/core/io/igTrackerScheduler.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileRequestEventList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igTimer.h"

namespace Gap::Core {

namespace {

// The length of the UTF-8 sequence at text (its first byte at or above
// 0x80), or 0 when the bytes there are not one.
int utf8SequenceLength(const unsigned char* text) {
  const unsigned char lead = text[0];
  int length;
  uint32_t code;
  // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only codes past
  // 0x10FFFF, so the ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    // The terminating zero fails this test too, so a sequence cut short by the end of the text is
    // never read past it.
    if ((text[i] & 0xC0u) != 0x80u) return 0;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (text[i] & 0x3Fu);
  }
  // A longer form than the code needs is refused: E0 80 AF decodes to 0x2F, below 0x800.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // Surrogates, 0xFFFE and 0xFFFF are not XML characters, so their bytes are escaped one by one
  // instead.
  return overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF ? 0 : length;
}

// Appends the text as the value of an XML attribute in double quotes: the
// markup characters as entities, tab and line breaks as character
// references (kept through attribute normalisation), other control
// characters, which XML cannot carry, as '?', and a byte that does not
// start a UTF-8 sequence as the character of its value.
void appendXmlAttributeText(std::string& out, const char* text) {
  if (!text) return;
  for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c;) {
    switch (*c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (*c < 0x20) {
          out += '?';
        } else if (*c < 0x80) {
          out += static_cast<char>(*c);
        } else if (const int length = utf8SequenceLength(c)) {
          out.append(reinterpret_cast<const char*>(c), length);
          c += length;
          // The sequence is already stepped over; the increment below would skip a further byte.
          continue;
        } else {
          // The longest reference, "&#255;", takes seven bytes with its terminator.
          char reference[8];
          std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned int>(*c));
          out += reference;
        }
        break;
    }
    ++c;
  }
}

}  // namespace

IG_FIELDS(igTrackerScheduler) = {
    IG_FIELD(igObjectRefMetaField, _lineList).constructed(),
    IG_FIELD(igStringMetaField, _target),
    IG_FIELD(igStringMetaField, _filename),
};

namespace {

const igClassFunction kTrackerSchedulerDependencies[] = {&igFileRequestEventList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igTrackerScheduler, igFileScheduler, .fields = &igTrackerScheduler::_fields,
               .dependencies = kTrackerSchedulerDependencies, .libraryGuard = &igCoreLibraryGuard)

void igTrackerScheduler::read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  // The base call comes first because logEvent takes size and offset from the descriptor, not from
  // these arguments.
  igFileScheduler::read(descriptor, size, offset);
  logEvent(descriptor, "Read");
}

void igTrackerScheduler::resume(igFileDescriptor* descriptor) {
  igFileScheduler::resume(descriptor);
  logEvent(descriptor, "ReadResume");
}

void igTrackerScheduler::logEvent(igFileDescriptor* descriptor, const char* action) {
  igTimer* timer = igGetCoreTimer();
  // Without a core timer the entry is still recorded, with time 0.
  const int64_t time = timer ? timer->getElapsedTime() : 0;
  // Holds the longest 64-bit value, 20 characters with its sign, and the terminator. The buffer is
  // reused, so each number is appended before the next is formatted.
  char number[24];
  std::string entry =
      "<listitem>\n\t<object refname=\"igFileRequestEvent\" type=\"igFileRequestEvent\">\n"
      "\t\t<var name=\"_filename\" value=\"";
  appendXmlAttributeText(entry, descriptor->_filename.getString());
  std::snprintf(number, sizeof number, "%" PRId64, time);
  entry += "\"/>\n\t\t<var name=\"_time\" value=\"";
  entry += number;
  std::snprintf(number, sizeof number, "%" PRIu64, descriptor->_size);
  entry += "\"/>\n\t\t<var name=\"_size\" value=\"";
  entry += number;
  std::snprintf(number, sizeof number, "%" PRIu64, descriptor->_readOffset);
  entry += "\"/>\n\t\t<var name=\"_offset\" value=\"";
  entry += number;
  entry += "\"/>\n\t\t<var name=\"_action\" value=\"";
  appendXmlAttributeText(entry, action);
  entry += "\"/>\n\t</object>\n</listitem>\n";
  // The local string ends with this call; the pooled copy is what the list keeps.
  _lineList->append(igPooledString(entry.c_str()));
}

bool igTrackerScheduler::writeLog() {
  igFileContext* context = igFileContext::getFileContext();
  const char* name = _filename.getString();
  if (!context || !name) return false;
  igFileDescriptor* descriptor = context->open(_target, name, igFileDescriptor::kWrite);
  if (!descriptor) return false;
  bool written = true;
  uint64_t offset = 0;
  // Stops at the first failed write but still reaches the close below. With no entries the file is
  // opened and closed, and the result is true.
  for (int i = 0; i < _lineList->getCount() && written; ++i) {
    const char* text = _lineList->get(i).getString();
    const unsigned int length = text ? static_cast<unsigned int>(std::char_traits<char>::length(text)) : 0;
    if (length == 0) continue;
    context->setBufferWithSize(descriptor, const_cast<char*>(text), length);
    written = context->write(descriptor, length, offset);
    // Places entries end to end: after texts of 300 and 280 bytes the third starts at 580.
    offset += length;
  }
  // Detaches the pooled text, which the descriptor does not own, before closing.
  context->setBufferWithSize(descriptor, nullptr, 0);
  context->close(descriptor);
  descriptor->release();
  return written;
}

}  // namespace Gap::Core
