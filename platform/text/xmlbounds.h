#pragma once
// The bounds every reader of XML from outside keeps (documents and workbooks,
// the register files, the exchange's change sets): real files stay far below
// them, while a file made to exhaust the reader is refused early, in time and
// memory proportional to the bound rather than to the file.
#include <QtGlobal>

namespace xmlbounds {

// Element nesting. pugixml frees a removed subtree recursively, one call per
// level, so a document nested deeper would exhaust the stack.
constexpr int kMaxDepth = 2000;
// Attributes of one element.
constexpr int kMaxAttributes = 512;
// Bytes of one attribute value as written.
constexpr qsizetype kMaxValueBytes = qsizetype(1) << 20;
// Bytes of one start tag as written, its attributes included.
constexpr qsizetype kMaxTagBytes = qsizetype(4) << 20;

} // namespace xmlbounds
