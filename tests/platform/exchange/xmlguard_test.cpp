/*
 * Feeds small and very large XML to xmlShapeFault through an in-memory device and compares the
 * returned message, where an empty string means the input passes. The small cases run with tight
 * limits so that each boundary fits on one line. The large inputs use the default limits and also
 * check the device position afterwards, which shows how much was read before the fault was
 * reported.
 */
#include "platform/exchange/xmlguard.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The limits are nesting depth, attributes per element and bytes per attribute value, in that
// order. QBuffer needs a mutable array that outlives it, hence the local copy.
QString faultOf(const QByteArray& xml, const XmlLimits& limits = {4, 3, 10})
{
    QByteArray bytes = xml;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return xmlShapeFault(b, limits);
}

TEST(XmlGuard, LimitsAndWhatNoWriterMakes)
{
    struct Case {
        const char* what;
        QByteArray xml;
        const char* fault; // empty: passes
    };
    const std::vector<Case> cases = {
        {"plain", "<?xml version=\"1.0\"?><a x=\"1\"><b><c><d/></c></b></a>", ""},
        {"four deep", "<a><b><c><d>t</d></c></b></a>", ""},
        {"five deep", "<a><b><c><d><e/></d></c></b></a>", ""}, // a closed empty element adds no depth
        {"five open", "<a><b><c><d><e>t</e></d></c></b></a>", "элементы вложены глубже 4 уровней"},
        {"siblings do not add", "<a><b/><b></b><b><c/></b><b>t</b></a>", ""},
        {"three attributes", "<a x='1' y=\"2\" z='3'/>", ""},
        {"four attributes", "<a w='1' x='1' y=\"2\" z='3'/>", "у элемента больше 3 атрибутов"},
        {"signs inside values", "<a x='a=b>c/' y=\"<<\"><b/></a>", ""},
        {"a long value", "<a x='12345678901'/>", "значение атрибута длиннее 10 байт"},
        {"a long text is not a value", "<a>1234567890123456789</a>", ""},
        {"a comment and CDATA", "<a><!-- <b><c><d><e> x=1 --><![CDATA[<b><c><d><e>]]></a>", ""},
        {"a document type", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "файл содержит объявление типа документа (DTD)"},
        {"a document type in small letters", "<!doctype a><a/>", "файл содержит объявление типа документа (DTD)"},
        {"an entity outside", "<a><!ENTITY x \"y\"></a>", "неизвестная разметка <!ENTITY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faultOf(c.xml).toStdString(), std::string(c.fault));
    }
}

// A large hostile input ends where its fault stands: the guard reads no
// further than the block holding it, whatever follows.
TEST(XmlGuard, LargeHostileInputsEndQuickly)
{
    QByteArray attrs = "<a";
    for (int i = 0; i < 200000; ++i)
        attrs += " a" + QByteArray::number(i) + "=\"1\"";
    attrs += "/>";
    const QByteArray deep = QByteArray("<a>").repeated(200000);
    const QByteArray value = "<a x=\"" + QByteArray(20 << 20, 'v') + "\"/>";
    struct Case {
        const char* what;
        const QByteArray& xml;
        const char* fault;
        // Offsets count from 0. The 65th attribute is a64, and 4 past the match is its equals
        // sign. An opening tag takes 3 bytes, so level 257 ends at 3 * 257 - 1 = 770. The value
        // starts after 6 bytes, so its byte 65537 is at 6 + 65536.
        qsizetype faultAt; // the byte that passes the limit
    } cases[] = {
        {"200,000 attributes", attrs, "у элемента больше 64 атрибутов", attrs.indexOf(" a64=") + 4},
        {"200,000 levels", deep, "элементы вложены глубже 256 уровней", 3 * 257 - 1},
        {"a value of 20 MB", value, "значение атрибута длиннее 65536 байт", 6 + 65536},
    };
    const qint64 block = 1 << 16; // what the guard reads at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.xml;
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        EXPECT_EQ(xmlShapeFault(b).toStdString(), std::string(c.fault));
        // The position may reach the end of the block holding the fault: offset 770 allows 65536
        // bytes, offset 65542 allows 131072.
        EXPECT_LE(b.pos(), (c.faultAt / block + 1) * block);
        EXPECT_LT(b.pos(), bytes.size() / 4);
    }
}

} // namespace
