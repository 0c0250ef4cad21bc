// Reading texts out of string tables and copying them into fixed buffers
// without trusting either: tables read from files may hold offsets past
// their characters or a last text without its zero byte.
#pragma once

namespace Gap::Core {

class igStringTable;

// The text at the offset when a whole text (with its zero byte) starts there,
// else null.
const char* igTableText(const igStringTable* table, int offset);

// The offset of the text in the table, entered there when missing; -1 for
// no table or a null or empty text.
int igInternText(igStringTable* table, const char* text);

// Copies at most size - 1 characters and a zero byte (nothing for size 0);
// null copies as the empty text.
void igCopyText(char* out, int size, const char* text);

}  // namespace Gap::Core
