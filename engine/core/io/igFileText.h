// Formatted text of the files that keep their text in memory: printf builds
// the whole text and hands it to the file's puts; scanf reads a zero-ended
// copy one conversion at a time, so that the position moves by exactly what
// the conversions consumed.
#pragma once

#include <cstdarg>

namespace Gap::Core {

class igFile;

// Formats the arguments and writes the text with file->puts, however long it
// is: a text too long for the local buffer is formatted again into a block of
// the file's memory pool. Answers what puts answers; -1 when the format fails
// or no block holds the text.
int igFilePrintV(igFile* file, const char* format, va_list args);

// scanf over `text` (zero-ended) from `offset`, which advances by the bytes
// consumed. The format is cut into pieces that end just after one conversion
// ("%%" does not end a piece); each piece takes one argument (none when
// suppressed, "%*d"). Answers the conversions assigned, stopping at the first
// piece that meets the end of the text.
int igFileScanV(const char* text, int& offset, const char* format, va_list args);

}  // namespace Gap::Core
