#pragma once
// A first pass over an XML file received from outside, before any parser
// sees it: one pass over the bytes, in time linear in their number and in
// fixed memory, that refuses what no writer of ours produces and what would
// make a parser slow or deep: a document type declaration (entities
// included), elements nested past a depth, an element with too many
// attributes, an attribute value too long.
#include <QIODevice>
#include <QString>

namespace exchange {

struct XmlLimits {
    int depth = 256;
    int attributes = 64;
    qint64 attributeValue = 64 * 1024;
};

// Empty when the bytes keep within the limits; otherwise why not (the limit
// named). Reads the device from where it stands to its end.
QString xmlShapeFault(QIODevice& in, const XmlLimits& limits = {});
// The same for a file; a file that cannot be read is a fault.
QString xmlFileShapeFault(const QString& path, const XmlLimits& limits = {});

} // namespace exchange
